// What the launcher core asks of a channel's main launcher window, a toolkit window made by the
// launcher-window registry. The window owns itself: it deletes itself after its last message, and
// its creator deletes it only when CreateWnd made no window.
//
// Threads: UI thread.
#pragma once

#include <memory>

#include "UIlib.h"
#include "core/base/records/wnd_config.h"

namespace GAMELAUNCHER {

class LauncherWndBase : public DuiLib::WindowImplBase {
 public:
  // The creator may preset the window icon before CreateWnd; null leaves the window its own.
  void SetIcon(HICON icon) { icon_ = icon; }
  HICON GetIcon() const { return icon_; }

  // Takes the window settings (config may be empty: the defaults) and creates the window. False
  // when no window was made.
  virtual bool CreateWnd(std::shared_ptr<WndConfig> config) = 0;
  // Shows the window at the front, or hides it.
  virtual void ShowLauncher(const bool& show) = 0;

 private:
  HICON icon_ = nullptr;
};

}  // namespace GAMELAUNCHER

// The Epic channel's launcher window (skin XML_EPIC_LAUNCHER): the progress area of every launcher
// window, a retry timer whose first tick starts the program, a close button that ends the
// launcher, and no way out through the title bar's close (Alt+F4): the game's own exit ends the
// run.
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <memory>

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class EpicLauncherWnd : public LauncherWndBase {
 public:
  // host: null takes the application's.
  explicit EpicLauncherWnd(LauncherWndHost* host = nullptr);

  // A borderless pop-up, shown unless the settings hide it; true when the window exists.
  bool CreateWnd(std::shared_ptr<WndConfig> config) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"EpicLauncherWndClass"; }
  std::wstring GetSkinFile() override { return L"XML_EPIC_LAUNCHER"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Starts the retry timer; its first tick starts the program.
  void OnActionRetry() override;
  void OnReadyToStart() override;

 private:
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

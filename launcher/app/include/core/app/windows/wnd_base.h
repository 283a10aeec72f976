// The base of the launcher's own skinned windows: the window icon, and the registered messages
// that every launcher process understands (language reload, hide, show or hide).
//
// Threads: UI thread (the one that makes the window; checked in debug builds); the registered
// messages may come from other processes.
#pragma once

#include "UIlib.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

class WndBase : public DuiLib::WindowImplBase {
 public:
  // The creator may preset the icon before the window is made; the icon is shared and never
  // destroyed by the window.
  void SetIcon(HICON icon) { icon_ = icon; }
  HICON GetIcon() const { return icon_; }
  // The window's own idea of whether the launcher is shown; every show-or-hide message toggles it.
  bool IsShown() const { return shown_; }

  // Posts the show-or-hide message to every application's windows: show when this window thinks
  // the launcher is hidden, hide when it thinks it is shown.
  virtual void BroadcastShow();
  // The language branch of the registered messages; true.
  bool ReloadLanguage();
  // "bkcolor" of "top_bar" and "root", as the skins write colours ("#FF565656").
  void SetBackgroundColors(const std::wstring& topBarColor, const std::wstring& rootColor);

 protected:
  // The window's UI thread, for the checks of derived windows (DV_CHECK_THREAD).
  const ThreadAffinity& uiThread() const { return uiThread_; }
  // Without a preset icon, loads "res/img/icon.ico" beside the executable; then gives the window
  // the icon (also a null one) as its big and small icon.
  void InitWindow() override;
  // The registered messages; other messages are left alone. Returns 0.
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // After a language reload.
  virtual void OnLanguageChanged() {}

 private:
  void ApplyLanguageReload();

  const ThreadAffinity uiThread_;
  bool shown_ = true;
  HICON icon_ = nullptr;
};

}  // namespace GAMELAUNCHER

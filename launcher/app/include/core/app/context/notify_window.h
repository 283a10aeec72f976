// A message-only window of class "launcher_notify_wnd" bound to an object: messages posted to it
// from any thread reach the object's HandleMessage on the thread that made it (the UI thread).
//
// The window is made by the constructor and destroyed by DestroyNotifyWnd or the destructor, which
// must run on the same thread; once WM_DESTROY reached the window, its messages go to the default
// procedure only.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

class LauncherNotifyWnd {
 public:
  static constexpr wchar_t kClassName[] = L"launcher_notify_wnd";
  static constexpr wchar_t kWindowName[] = L"launcher__MESSAGE";

  LauncherNotifyWnd();
  virtual ~LauncherNotifyWnd();
  LauncherNotifyWnd(const LauncherNotifyWnd&) = delete;
  LauncherNotifyWnd& operator=(const LauncherNotifyWnd&) = delete;

  // Null when the window could not be made.
  HWND notifyWnd() const { return notifyWnd_; }

 protected:
  // True: handled, the window procedure returns 0. False: the default procedure handles it.
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Unbinds and destroys the window; notifyWnd() is null afterwards.
  void DestroyNotifyWnd();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND notifyWnd_ = nullptr;
};

}  // namespace GAMELAUNCHER

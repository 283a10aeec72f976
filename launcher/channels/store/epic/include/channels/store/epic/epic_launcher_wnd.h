// The Epic channel's launcher window (skin XML_EPIC_LAUNCHER): the progress area of every launcher
// window, a retry timer whose first tick starts the program, a close button that ends the
// launcher, and no way out through the title bar's close (Alt+F4): the game's own exit ends the
// run. Owns itself; posts WM_QUIT when it is destroyed, which ends the launcher's loop.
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
  // The retry timer's tick starts the program; then every message goes to the launcher's handling.
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Starts the 50 ms retry timer unless it runs already.
  void OnActionRetry() override;
  void OnBeforeClose() override;
  void OnWndDestroy() override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);
  void KillRetryTimer();

  UINT_PTR retryTimer_ = 0;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

// The Steam channel's launcher window (skin XML_GAMEHALLSTEAM_LAUNCHER): the progress area with a
// close and a retry button, and the start poll with its connect timeout, which the state asks for
// when the Steam client's values were missing. The title bar's close does nothing, and the window
// never shows itself: the game is the player's window.
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <memory>

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class SteamLauncherWnd : public LauncherWndBase {
 public:
  // host: null takes the application's.
  explicit SteamLauncherWnd(LauncherWndHost* host = nullptr);

  bool CreateWnd(std::shared_ptr<WndConfig> config) override;
  // Hides the window, whatever is asked.
  void ShowLauncher(const bool& show) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"SteamLauncherWnd"; }
  std::wstring GetSkinFile() override { return L"XML_GAMEHALLSTEAM_LAUNCHER"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnActionRetry() override;
  bool IsReadyToStart() const override { return ready_; }
  void OnReadyToStart() override;
  void OnHallConnect(const bool& ok) override;
  void OnHallDisconnect(const bool& wasConnected) override;

 private:
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);

  bool ready_ = true;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

// The publisher channel's sign-in window (skin XML_PELMORLOGINWND), shown modally before any
// launcher window exists. "loginbtn" starts the SDK, which signs the player in through the browser;
// the return link reaches this window from the second launch that the browser started; page 1 of
// "maintab" then shows the player, and "startgamebtn" logs into the game. The window closes with 1
// only when the game login succeeded; a failed start, sign-in or game login, "closebtn" and the
// system close command all close it with 0. "logoutbtn" signs out and goes back to page 0; the
// late answers of the signed-out sign-in reach the window no more, and a new sign-in from there gets
// only its own.
//
// Threads: UI thread; the SDK's answers arrive as the bridge's messages (publisher_settings.h).
#pragma once

#include <string>

#include "UIlib.h"
#include "core/app/windows/launcher_wnd_host.h"

namespace GAMELAUNCHER {

class PelMorLoginWnd : public DuiLib::WindowImplBase {
 public:
  // host: the second launches' command lines and the instance binding.
  explicit PelMorLoginWnd(LauncherWndHost& host);

  // Creates the window, brings it to the front, centres it and runs it modally; true when the game
  // login succeeded. The window deletes itself.
  static bool RunModal(LauncherWndHost& host);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"PelMorStartLoginClass"; }
  std::wstring GetSkinFile() override { return L"XML_PELMORLOGINWND"; }
  void InitWindow() override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void OnLoginClick();
  void OnStartGameClick();
  void OnLogoutClick();
  void OnLoginResult(bool signedIn);
  void ShowLoginButton();
  void UpdateUserInfo();
  void TakeCommandLines();

  LauncherWndHost& host_;
  bool loggingIn_ = false;
  // A game login of this sign-in runs: further clicks of "startgamebtn" wait for its answer.
  bool gameLoginRunning_ = false;
  DuiLib::CControlUI* loginButton_ = nullptr;
  DuiLib::CTabLayoutUI* mainTab_ = nullptr;
  HICON icon_ = nullptr;
};

}  // namespace GAMELAUNCHER

#include "channels/halls/swjoy/swjoy_web_login.h"

#include <utility>

#include "channels/halls/swjoy/swjoy_settings.h"
#include "core/app/browser/browser_wnd_host.h"
#include "support/shell/url_opening.h"
#include "support/shell/window_front.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kLoginWndStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr int kWebWndWidth = 1200;
constexpr int kWebWndHeight = 850;

}  // namespace

GameHallSwjoyWebLogin& GameHallSwjoyWebLogin::GetInstance() {
  // Never destroyed: its window object must not go after the window system at the process's end.
  static GameHallSwjoyWebLogin* const instance = new GameHallSwjoyWebLogin;
  return *instance;
}

void GameHallSwjoyWebLogin::OpenLoginWnd(const std::wstring& url, WebLoginCallback onResult) {
  if (!loginWnd_) {
    loginWnd_ = std::make_unique<SWLoginWnd>();
    loginWnd_->Create(nullptr, kSwjoyLoginTitle, kLoginWndStyle, 0, 0, 0, kSwjoyLoginWidth, kSwjoyLoginHeight);
  }
  loginWnd_->LoadLoginPage(url, std::move(onResult));
  BringWindowToFront(loginWnd_->GetHWND(), false);
  loginWnd_->CenterWindow();
  loginWnd_->ShowModal();
}

void GameHallSwjoyWebLogin::OpenWebWnd(const std::string& url) {
  // The address comes from the game: never a local file or program.
  if (!IsWebAddress(url)) return;
  browserWnd().OpenWebWnd(url.c_str(), kWebWndWidth, kWebWndHeight, 0);
}

BrowserWndHost& GameHallSwjoyWebLogin::browserWnd() {
  if (browserWnd_ == nullptr) browserWnd_ = &BrowserWndHost::GetInstance();
  return *browserWnd_;
}

}  // namespace GAMELAUNCHER

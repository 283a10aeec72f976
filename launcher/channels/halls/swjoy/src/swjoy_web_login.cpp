/*
 * Process-wide helper of the channel. Login opens the shared modal IE login window under its own
 * class, with a check that logs each loaded address masked and returns the redirect code. Web and
 * pay pages open through the browser window host, which is looked up on first use. Messages to the
 * hall go through the hall messenger.
 */
#include "channels/halls/swjoy/swjoy_web_login.h"

#include <memory>
#include <optional>
#include <utility>

#include "channels/halls/swjoy/swjoy_redirect.h"
#include "channels/halls/swjoy/swjoy_settings.h"
#include "channels/shared/web_login/ie_login_wnd.h"
#include "core/app/browser/browser_wnd_host.h"
#include "support/log/launcher_log.h"
#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kSwjoyLoginClass[] = L"SWLoginWnd";
constexpr int kWebWndWidth = 1200;
constexpr int kWebWndHeight = 850;

// The login window's page check: it logs every loaded address with the code masked and returns a
// code only on the redirect.
std::optional<std::string> SwjoyLandingCode(const std::string& address) {
  WriteLog(L"[swgame hall DocumentComplete] from web login(%s) ", Utf8ToWide(MaskedSwjoyAddress(address)).c_str());
  return SwjoyRedirectCode(address);
}

}  // namespace

GameHallSwjoyWebLogin& GameHallSwjoyWebLogin::GetInstance() {
  // Never destroyed: its window object must not go after the window system at the process's end.
  static GameHallSwjoyWebLogin* const instance = new GameHallSwjoyWebLogin;
  return *instance;
}

void GameHallSwjoyWebLogin::OpenLoginWnd(const std::wstring& url, WebLoginCallback onResult) {
  // A non-web address is replaced by an empty string, so the window opens without loading it.
  const std::wstring page = IsWebAddress(WideToUtf8(url)) ? url : std::wstring();
  IeLoginWnd::RunModal(std::make_unique<IeLoginWnd>(kSwjoyLoginClass, SwjoyLandingCode), kSwjoyLoginTitle, page,
                       std::move(onResult));
}

void GameHallSwjoyWebLogin::OpenWebWnd(const std::string& url) {
  // The address comes from the game: never a local file or program.
  if (!IsWebAddress(url)) return;
  // Every page opens at the fixed 1200 x 850 size.
  browserWnd().OpenWebWnd(url.c_str(), kWebWndWidth, kWebWndHeight, 0);
}

BrowserWndHost& GameHallSwjoyWebLogin::browserWnd() {
  // An injected host is kept; only a null one is replaced, once, by the process's host.
  if (browserWnd_ == nullptr) browserWnd_ = &BrowserWndHost::GetInstance();
  return *browserWnd_;
}

}  // namespace GAMELAUNCHER

/*
 * Forwards the hall's login page and web windows to the process's browser-window holder, passing
 * the UTF-8 addresses as C strings.
 */
#include "channels/halls/xinyou173/xinyou173_web_login.h"

#include <utility>

namespace GAMELAUNCHER {

XinYou173WebLogin& XinYou173WebLogin::GetInstance() {
  static XinYou173WebLogin login(BrowserWndHost::GetInstance());
  return login;
}

void XinYou173WebLogin::OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close) {
  // Both callbacks are stored before the page opens, so the page finds them when it answers.
  host_.SetLoginCallback(std::move(login));
  host_.SetCloseCallback(std::move(close));
  host_.OpenLoginPage(url.c_str());
}

void XinYou173WebLogin::OpenWeb(const std::string& url, int width, int height, int flags) {
  host_.OpenWebWnd(url.c_str(), width, height, flags);
}

}  // namespace GAMELAUNCHER

/*
 * Gives the 2144 hall one link over the browser-window holder. It is created on first use, never
 * deleted, and opens the hall's login page and payment pages.
 */
#include "channels/halls/hall2144/game_hall_2144_web_login.h"

#include <utility>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

GameHall2144WebLogin& GameHall2144WebLogin::GetInstance() {
  static GameHall2144WebLogin* const link = new GameHall2144WebLogin(BrowserWndHost::GetInstance());
  return *link;
}

// The callback is stored before the login window opens, so it is already in place when the window
// answers.
void GameHall2144WebLogin::OpenLogin(const std::string& url, WebLoginCallback callback) {
  host_.SetLoginCallback(std::move(callback));
  host_.OpenLoginWnd(url.c_str(), "");
}

void GameHall2144WebLogin::OpenPayWnd(const std::string& url) { OpenUrl(Utf8ToWide(url)); }

}  // namespace GAMELAUNCHER

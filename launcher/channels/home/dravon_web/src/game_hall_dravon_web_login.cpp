/*
 * Gives the channel state a single login bridge over the process's browser-window holder, made on
 * first use, which installs both callbacks before the page opens.
 */
#include "channels/home/dravon_web/game_hall_dravon_web_login.h"

#include <utility>

namespace GAMELAUNCHER {

GameHallDravonWebLogin& GameHallDravonWebLogin::GetInstance() {
  static GameHallDravonWebLogin bridge(BrowserWndHost::GetInstance());
  return bridge;
}

void GameHallDravonWebLogin::OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close) {
  host_.SetLoginCallback(std::move(login));
  host_.SetCloseCallback(std::move(close));
  host_.OpenLoginPage(url.c_str());
}

}  // namespace GAMELAUNCHER

#include "channels/home/dvt3/game_hall_dvt3_web_login.h"

#include <utility>

namespace GAMELAUNCHER {
namespace {

// The game's name as the library shows it, in code page 936.
constexpr const char kLoginWindowTitle[] = "\xCE\xED\xB4\xA8\xBE\xC9\xC3\xCE";

}  // namespace

GameHallDvT3WebLogin& GameHallDvT3WebLogin::GetInstance() {
  static GameHallDvT3WebLogin bridge(BrowserWndHost::GetInstance());
  return bridge;
}

void GameHallDvT3WebLogin::OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close) {
  host_.SetLoginCallback(std::move(login));
  host_.SetCloseCallback(std::move(close));
  host_.OpenLoginWnd(url.c_str(), kLoginWindowTitle);
}

}  // namespace GAMELAUNCHER

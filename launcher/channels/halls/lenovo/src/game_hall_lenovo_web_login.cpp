/*
 * Gives the Lenovo hall one link that is never deleted. It forwards payment URLs to the
 * browser-window host as commands.
 */
#include "channels/halls/lenovo/game_hall_lenovo_web_login.h"

namespace GAMELAUNCHER {

GameHallLenovoWebLogin& GameHallLenovoWebLogin::GetInstance() {
  static GameHallLenovoWebLogin* const link = new GameHallLenovoWebLogin(BrowserWndHost::GetInstance());
  return *link;
}

void GameHallLenovoWebLogin::OpenPayWnd(const std::string& url) { host_.ExecCommand(url.c_str()); }

}  // namespace GAMELAUNCHER

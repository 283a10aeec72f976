// The DvT3 hall's web login: a login window with the game's title in the browser-window library.
//
// Threads: UI thread only.
#pragma once

#include <string>

#include "core/app/browser/browser_wnd_interface.h"
#include "core/app/browser/hall_web_windows.h"

namespace GAMELAUNCHER {

class GameHallDvT3WebLogin : public HallWebWindows {
 public:
  // Over the process's browser-window holder.
  static GameHallDvT3WebLogin& GetInstance();

  using HallWebWindows::HallWebWindows;

  // Returns once the window has closed; the callbacks are in place before it opens.
  void OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close);
};

}  // namespace GAMELAUNCHER

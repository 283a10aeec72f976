// The Dravon hall's web login: its login page in the browser-window library.
//
// Threads: UI thread only.
#pragma once

#include <string>

#include "core/app/browser/browser_wnd_interface.h"
#include "core/app/browser/hall_web_windows.h"

namespace GAMELAUNCHER {

class GameHallDravonWebLogin : public HallWebWindows {
 public:
  // Over the process's browser-window holder.
  static GameHallDravonWebLogin& GetInstance();

  using HallWebWindows::HallWebWindows;

  // Returns once the page has finished; the callbacks are in place before it opens.
  void OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close);
};

}  // namespace GAMELAUNCHER

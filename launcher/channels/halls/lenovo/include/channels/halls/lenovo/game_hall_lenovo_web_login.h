// The Lenovo hall's link: its payment pages go to the browser-window library's command entry; it
// has no login window.
//
// Threads: UI thread only.
#pragma once

#include <chrono>
#include <string>

#include "channels/shared/hall2144_family/hall_web_link.h"

namespace GAMELAUNCHER {

class GameHallLenovoWebLogin : public HallWebLink {
 public:
  // Over the process's browser-window holder; kept until the process ends.
  static GameHallLenovoWebLogin& GetInstance();

  explicit GameHallLenovoWebLogin(BrowserWndHost& browser,
                                  std::chrono::milliseconds hallReplyLimit = HallWindowMessenger::kReplyLimit)
      : HallWebLink(browser, hallReplyLimit) {}

  void OpenPayWnd(const std::string& url) override;
};

}  // namespace GAMELAUNCHER

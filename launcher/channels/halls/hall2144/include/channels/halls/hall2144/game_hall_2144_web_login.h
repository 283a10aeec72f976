// The 2144 hall's link: its login window and its payment pages, both in the browser-window library.
//
// Threads: UI thread only.
#pragma once

#include <chrono>
#include <string>

#include "channels/shared/hall2144_family/hall_web_link.h"
#include "core/app/browser/browser_wnd_interface.h"

namespace GAMELAUNCHER {

class GameHall2144WebLogin : public HallWebLink {
 public:
  // Over the process's browser-window holder; kept until the process ends.
  static GameHall2144WebLogin& GetInstance();

  explicit GameHall2144WebLogin(BrowserWndHost& browser,
                                std::chrono::milliseconds hallReplyLimit = HallWindowMessenger::kReplyLimit)
      : HallWebLink(browser, hallReplyLimit) {}

  // Returns once the login window has closed, after the library has called the callback with the
  // page's result; at once, without a call, when the library is absent.
  void OpenLogin(const std::string& url, WebLoginCallback callback);
  // A web window of the library.
  void OpenPayWnd(const std::string& url) override;
};

}  // namespace GAMELAUNCHER

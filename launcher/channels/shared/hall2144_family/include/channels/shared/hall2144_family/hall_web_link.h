// What a hall of the 2144 family reaches outside the launcher: the hall's own window, told of the
// launcher's end and of the verified player's token (bounded: a hung hall never holds the launcher),
// and the browser-window library, where the game's pages open in a 1200 x 850 web window. Each hall
// opens its payment page its own way.
//
// Threads: UI thread only.
#pragma once

#include <chrono>
#include <string>

#include "channels/shared/hall_messages/hall_window_messenger.h"
#include "core/app/browser/hall_web_windows.h"

namespace GAMELAUNCHER {

class HallWebLink : public HallWebWindows {
 public:
  HallWebLink(BrowserWndHost& browser, std::chrono::milliseconds hallReplyLimit)
      : HallWebWindows(browser), hall_(hallReplyLimit) {}
  virtual ~HallWebLink() = default;

  HallWindowMessenger& hall() { return hall_; }
  // url: UTF-8, as the game sent it.
  virtual void OpenPayWnd(const std::string& url) = 0;

 private:
  HallWindowMessenger hall_;
};

}  // namespace GAMELAUNCHER

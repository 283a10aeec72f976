// The XinYou173 hall's way into the browser-window library: its login page and the web windows
// of the game's pages. Addresses cross as UTF-8.
//
// Threads: UI thread only.
#pragma once

#include <string>

#include "core/app/browser/browser_wnd_host.h"
#include "core/app/browser/browser_wnd_interface.h"

namespace GAMELAUNCHER {

class XinYou173WebLogin {
 public:
  // Over the process's browser-window holder.
  static XinYou173WebLogin& GetInstance();

  explicit XinYou173WebLogin(BrowserWndHost& host) : host_(host) {}

  // Returns once the page has finished; the callbacks are in place before it opens. Without the
  // library nothing opens and neither callback runs.
  void OpenLogin(const std::string& url, WebLoginCallback login, WebCloseCallback close);
  // A web window of the library on the address.
  void OpenWeb(const std::string& url, int width, int height, int flags);

 private:
  BrowserWndHost& host_;
};

}  // namespace GAMELAUNCHER

// The Microsoft Store channel's page in the browser-engine host's login window: the page delivers
// the player's record and a cookie through the two handlers, and asks for the launcher window.
//
// Threads: UI thread; the host calls the handlers on the thread that runs its loop (the UI thread).
#pragma once

#include <string>

#include "core/app/browser/browser_host.h"

namespace GAMELAUNCHER {

class MicrosoftStoreWebBridge {
 public:
  // Over the process's browser host.
  static MicrosoftStoreWebBridge& GetInstance();
  explicit MicrosoftStoreWebBridge(BrowserHost& host) : host_(host) {}

  // Opens the page (UTF-8 address). True whatever the host does: it tells nothing of its window,
  // and the page ends the start-up through the handlers.
  bool OpenLoginWnd(const std::string& url, HostLoginCallback login, HostCookieCallback cookie);

 private:
  BrowserHost& host_;
};

}  // namespace GAMELAUNCHER

// The web windows that the web-login halls of the platform family open in the browser-window
// library, shared by their login bridges. Callers do not wait for a result.
#pragma once

#include <string>

#include "core/app/browser/browser_wnd_host.h"

namespace GAMELAUNCHER {

class HallWebWindows {
 public:
  explicit HallWebWindows(BrowserWndHost& host) : host_(host) {}

  // withText: the library's text-and-URL window; otherwise the web window of OpenUrl.
  void OpenWeb(const std::string& text, const std::wstring& url, bool withText);
  // A 1200 x 850 web window.
  void OpenUrl(const std::wstring& url);
  void SetCookie(const std::string& cookie);

 protected:
  BrowserWndHost& host_;
};

}  // namespace GAMELAUNCHER

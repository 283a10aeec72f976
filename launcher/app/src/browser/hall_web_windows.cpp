/*
 * Opens hall web pages through the window host. With text it uses OpenWebWndEx; without, it opens
 * a fixed 1200 by 850 window with flags 0. Cookies are passed straight through.
 */
#include "core/app/browser/hall_web_windows.h"

namespace GAMELAUNCHER {

void HallWebWindows::OpenWeb(const std::string& text, const std::wstring& url, bool withText) {
  if (withText) {
    host_.OpenWebWndEx(text.c_str(), url.c_str());
  } else {
    OpenUrl(url);
  }
}

void HallWebWindows::OpenUrl(const std::wstring& url) { host_.OpenWebWnd(url.c_str(), 1200, 850, 0); }

void HallWebWindows::SetCookie(const std::string& cookie) { host_.SetCookie(cookie.c_str()); }

}  // namespace GAMELAUNCHER

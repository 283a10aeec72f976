/*
 * Links the browser host to the launcher's login pages. It builds a local file URL for login.html
 * from the executable folder and the web locale, opens that page or a given URL, and reloads it by
 * navigating target 1. Web and pay windows are passed straight to the host.
 */
#include "core/app/browser/web_login_bridge.h"

#include <utility>

#include "core/app/app/launcher_app.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

WebLoginBridge& WebLoginBridge::GetInstance() {
  // The locale is fetched through the lambda each time a URL is built, so a language chosen after
  // construction is still used.
  static WebLoginBridge bridge(BrowserHost::GetInstance(), GetExeDir(),
                               [] { return LauncherApp::GetInstance().GetWebLocale(); });
  return bridge;
}

WebLoginBridge::WebLoginBridge(BrowserHost& host, std::wstring exeDir, std::function<std::string()> webLocale)
    : host_(host), exeDir_(std::move(exeDir)), webLocale_(std::move(webLocale)) {}

std::wstring WebLoginBridge::GetLoginPageUrl() const {
  // An absolute path's leading separator is the URL's third slash.
  std::wstring folder = exeDir_;
  if (!folder.empty() && folder.front() == L'/') folder.erase(0, 1);
  return L"file:///" + folder + L"res/html/login.html?lang=" + Utf8ToWide(webLocale_());
}

HWND WebLoginBridge::OpenLoginPage(PageCommandHandler handler) const {
  return host_.OpenLoginPage(GetLoginPageUrl(), std::move(handler));
}

bool WebLoginBridge::OpenLoginPage(const std::string& url, PageCommandHandler handler) const {
  // The URL is converted from ANSI, not UTF-8. The result always reports true, whatever the host
  // returns.
  host_.OpenLoginPage(AnsiToWide(url), std::move(handler));
  return true;
}

void WebLoginBridge::ReloadLoginPage() const { host_.Navigate(1, GetLoginPageUrl()); }

bool WebLoginBridge::OpenWebWnd(const std::wstring& url, int width, int height) const {
  return host_.OpenWebWnd(url, width, height);
}

bool WebLoginBridge::OpenPayWnd(const std::wstring& url, int width, int height) const {
  return host_.OpenPayWnd(url, width, height);
}

HWND WebLoginBridge::GetBrowserWnd() const { return host_.GetWnd(); }

}  // namespace GAMELAUNCHER

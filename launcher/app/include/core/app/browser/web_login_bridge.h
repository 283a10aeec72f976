// The local HTML login page (res/html/login.html beside the executable) and the page windows of
// the browser-engine host, for the channels that run in browser mode.
//
// Threads: UI thread only.
#pragma once

#include <functional>
#include <string>

#include "core/app/browser/browser_host.h"
#include "win32/types.h"

namespace GAMELAUNCHER {

class WebLoginBridge {
 public:
  // Over the process's browser host, the running executable's folder and the application's web
  // locale.
  static WebLoginBridge& GetInstance();

  // exeDir with its trailing separator; webLocale is asked each time the page's URL is built.
  WebLoginBridge(BrowserHost& host, std::wstring exeDir, std::function<std::string()> webLocale);

  // The file URL of res/html/login.html beside the executable with "?lang=" and the web locale
  // ("" when the language has none): "file:///opt/game/res/html/login.html?lang=en-US".
  std::wstring GetLoginPageUrl() const;
  // The page's window; null without the host's object.
  HWND OpenLoginPage(PageCommandHandler handler) const;
  // Another page, its URL in the ANSI code page; true in every case.
  bool OpenLoginPage(const std::string& url, PageCommandHandler handler) const;
  // After a language switch: the page again, in the new language.
  void ReloadLoginPage() const;
  bool OpenWebWnd(const std::wstring& url, int width, int height) const;
  bool OpenPayWnd(const std::wstring& url, int width, int height) const;
  HWND GetBrowserWnd() const;

 private:
  BrowserHost& host_;
  const std::wstring exeDir_;
  const std::function<std::string()> webLocale_;
};

}  // namespace GAMELAUNCHER

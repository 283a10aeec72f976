#include "core/app/browser/browser_wnd_host.h"

#include <utility>

#include "duilib/paint_manager.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

template <typename... Params, typename... Args>
void BrowserWndHost::Call(void (IBrowserWnd::*operation)(Params...), Args&&... args) {
  if (wnd_) (wnd_->*operation)(std::forward<Args>(args)...);
}

BrowserWndHost& BrowserWndHost::GetInstance() {
  static BrowserWndHost* const holder = new BrowserWndHost(GetExeDir(), DuiLib::CPaintManagerUI::GetInstance());
  return *holder;
}

BrowserWndHost::BrowserWndHost(const std::wstring& exeDir, HINSTANCE skinInstance) {
  // Without a folder the name would be bare, and the loader refuses it.
  if (library_.Load(exeDir + L"brwWndLib.dll", {kGetBrowserWndInstance})) return;
  IBrowserWnd* wnd = library_.Export<GetBrowserWndInstanceFn>(kGetBrowserWndInstance)();
  if (!wnd) {
    library_.Free();
    return;
  }
  wnd_ = wnd;
  Call(&IBrowserWnd::Init, skinInstance);
}

void BrowserWndHost::OpenLoginWnd(const char* url, const char* title) {
  Call(&IBrowserWnd::OpenLoginWnd, url, title);
}

void BrowserWndHost::OpenWebWnd(const wchar_t* url, int width, int height, int flags) {
  Call(&IBrowserWnd::OpenWebWnd, url, width, height, flags);
}

void BrowserWndHost::OpenWebWnd(const char* url, int width, int height, int flags) {
  OpenWebWnd(Utf8ToWide(url).c_str(), width, height, flags);
}

void BrowserWndHost::OpenWebWndEx(const char* text, const wchar_t* url) {
  Call(&IBrowserWnd::OpenWebWndEx, text, url);
}

void BrowserWndHost::SetCookie(const char* cookie) {
  Call(&IBrowserWnd::SetCookie, cookie);
}

void BrowserWndHost::OpenLoginPage(const char* url) {
  Call(&IBrowserWnd::OpenLoginPage, url);
}

void BrowserWndHost::ExecCommand(const wchar_t* text) {
  Call(&IBrowserWnd::ExecCommand, text);
}

void BrowserWndHost::ExecCommand(const char* text) { ExecCommand(Utf8ToWide(text).c_str()); }

void BrowserWndHost::SetLoginCallback(WebLoginCallback callback) {
  Call(&IBrowserWnd::SetLoginCallback, std::move(callback));
}

void BrowserWndHost::SetCloseCallback(WebCloseCallback callback) {
  Call(&IBrowserWnd::SetCloseCallback, std::move(callback));
}

}  // namespace GAMELAUNCHER

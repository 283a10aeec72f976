/*
 * A process-wide wrapper for brwWndLib.dll in the executable folder. The constructor loads the
 * library, fetches its window object and initialises it with the paint manager's instance. Every
 * other method forwards to that object. The narrow-text overloads convert UTF-8 to wide text and
 * call the wide forms.
 */
#include "core/app/browser/browser_wnd_host.h"

#include <utility>

#include "duilib/paint_manager.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

BrowserWndHost& BrowserWndHost::GetInstance() {
  // The paint manager instance is read only on the first call, so CPaintManagerUI::SetInstance
  // must run before that. LoadUiResources does this.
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
  wnd_.Take(wnd);
  // The result of Init is not checked.
  wnd_.Call(&IBrowserWnd::Init, skinInstance);
}

void BrowserWndHost::OpenLoginWnd(const char* url, const char* title) {
  wnd_.Call(&IBrowserWnd::OpenLoginWnd, url, title);
}

void BrowserWndHost::OpenWebWnd(const wchar_t* url, int width, int height, int flags) {
  wnd_.Call(&IBrowserWnd::OpenWebWnd, url, width, height, flags);
}

void BrowserWndHost::OpenWebWnd(const char* url, int width, int height, int flags) {
  OpenWebWnd(Utf8ToWide(url).c_str(), width, height, flags);
}

void BrowserWndHost::OpenWebWndEx(const char* text, const wchar_t* url) {
  wnd_.Call(&IBrowserWnd::OpenWebWndEx, text, url);
}

void BrowserWndHost::SetCookie(const char* cookie) { wnd_.Call(&IBrowserWnd::SetCookie, cookie); }

void BrowserWndHost::OpenLoginPage(const char* url) { wnd_.Call(&IBrowserWnd::OpenLoginPage, url); }

void BrowserWndHost::ExecCommand(const wchar_t* text) { wnd_.Call(&IBrowserWnd::ExecCommand, text); }

void BrowserWndHost::ExecCommand(const char* text) { ExecCommand(Utf8ToWide(text).c_str()); }

void BrowserWndHost::SetLoginCallback(WebLoginCallback callback) {
  wnd_.Call(&IBrowserWnd::SetLoginCallback, std::move(callback));
}

void BrowserWndHost::SetCloseCallback(WebCloseCallback callback) {
  wnd_.Call(&IBrowserWnd::SetCloseCallback, std::move(callback));
}

}  // namespace GAMELAUNCHER

#include "core/app/browser/browser_wnd_host.h"

#include <utility>

#include "duilib/paint_manager.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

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
  wnd_->Init(skinInstance);
}

void BrowserWndHost::OpenLoginWnd(const char* url, const char* title) {
  if (wnd_) wnd_->OpenLoginWnd(url, title);
}

void BrowserWndHost::OpenWebWnd(const wchar_t* url, int width, int height, int flags) {
  if (wnd_) wnd_->OpenWebWnd(url, width, height, flags);
}

void BrowserWndHost::OpenWebWnd(const char* url, int width, int height, int flags) {
  OpenWebWnd(Utf8ToWide(url).c_str(), width, height, flags);
}

void BrowserWndHost::OpenWebWndEx(const char* text, const wchar_t* url) {
  if (wnd_) wnd_->OpenWebWndEx(text, url);
}

void BrowserWndHost::SetCookie(const char* cookie) {
  if (wnd_) wnd_->SetCookie(cookie);
}

void BrowserWndHost::OpenLoginPage(const char* url) {
  if (wnd_) wnd_->OpenLoginPage(url);
}

void BrowserWndHost::ExecCommand(const wchar_t* text) {
  if (wnd_) wnd_->ExecCommand(text);
}

void BrowserWndHost::ExecCommand(const char* text) { ExecCommand(Utf8ToWide(text).c_str()); }

void BrowserWndHost::SetLoginCallback(WebLoginCallback callback) {
  if (wnd_) wnd_->SetLoginCallback(std::move(callback));
}

void BrowserWndHost::SetCloseCallback(WebCloseCallback callback) {
  if (wnd_) wnd_->SetCloseCallback(std::move(callback));
}

}  // namespace GAMELAUNCHER

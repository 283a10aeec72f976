#include "core/app/browser/browser_host.h"

#include <utility>

#include "support/folders/exe_paths.h"
#include "win32/modules.h"

namespace GAMELAUNCHER {

BrowserHost& BrowserHost::GetInstance() {
  static BrowserHost* const host = new BrowserHost(GetExeDir());
  return *host;
}

BrowserHost::BrowserHost(std::wstring exeDir) : exeDir_(std::move(exeDir)) {}

BrowserHost::~BrowserHost() { Unload(); }

bool BrowserHost::Load(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language,
                       bool webMenu) {
  Unload();
  const std::wstring libraryFolder = exeDir_ + L"browserSource";
  // The engine's own files lie beside the library.
  SetDllDirectoryW(libraryFolder.c_str());
  if (library_.Load(libraryFolder + L"/brwHostLib.dll", {kCreateBrowserDllObj})) return false;
  IBrowserHost* host = library_.Export<CreateBrowserDllObjFn>(kCreateBrowserDllObj)();
  if (!host) {
    library_.Free();
    return false;
  }
  host_ = host;
  return host_->Init(instance, cacheFolder, language, webMenu) == 0;
}

void BrowserHost::Unload() {
  if (!library_.loaded()) return;
  // Optional: a library without it needs no ending.
  if (auto destroy = library_.Export<DestroyBrowserDllFn>(kDestroyBrowserDll)) destroy();
  host_ = nullptr;
  library_.Free();
}

void BrowserHost::RunLoop() {
  if (host_) host_->RunLoop();
}

void BrowserHost::Shutdown() {
  if (host_) host_->Shutdown();
}

bool BrowserHost::OpenWebWnd(const std::wstring& url, int width, int height) {
  if (!host_) return false;
  host_->OpenWebWnd(url, width, height);
  return true;
}

bool BrowserHost::OpenPayWnd(const std::wstring& url, int width, int height) {
  if (!host_) return false;
  host_->OpenPayWnd(url, width, height);
  return true;
}

bool BrowserHost::OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie) {
  if (!host_) return false;
  host_->OpenLoginWnd(url, std::move(login), std::move(cookie));
  return true;
}

HWND BrowserHost::OpenLoginPage(const std::wstring& url, PageCommandHandler handler) {
  return host_ ? host_->OpenLoginPage(url, std::move(handler)) : nullptr;
}

void BrowserHost::Navigate(int target, const std::wstring& url) {
  if (host_) host_->Navigate(target, url);
}

HWND BrowserHost::GetWnd() { return host_ ? host_->GetWnd() : nullptr; }

}  // namespace GAMELAUNCHER

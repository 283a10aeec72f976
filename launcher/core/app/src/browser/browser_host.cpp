/*
 * Loads the browser library from the browserSource folder beside the executable, gets its host
 * object from the exported factory and forwards calls to it. Every forwarding method does nothing,
 * returns false or returns null while no host is loaded. Load and Unload change module_ and host_
 * together. Unload calls the library's destroy export before freeing the module, so the host
 * object is released while its code is still mapped.
 */
#include "core/app/browser/browser_host.h"

#include <utility>

#include "support/folders/exe_paths.h"
#include "win32/modules.h"

namespace GAMELAUNCHER {

BrowserHost& BrowserHost::GetInstance() {
  // Allocated once and never deleted, so the destructor never runs for this instance; the library
  // is released only by an explicit Unload or by the next Load.
  static BrowserHost* const host = new BrowserHost(GetExeDir());
  return *host;
}

BrowserHost::BrowserHost(std::wstring exeDir) : exeDir_(std::move(exeDir)) {}

BrowserHost::~BrowserHost() { Unload(); }

bool BrowserHost::Load(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language,
                       bool webMenu) {
  // A second Load first releases the library the earlier one loaded.
  Unload();
  const std::wstring libraryFolder = exeDir_ + L"browserSource";
  // The engine's own files lie beside the library.
  SetDllDirectoryW(libraryFolder.c_str());
  HMODULE module = LoadLibraryExW((libraryFolder + L"/brwHostLib.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  auto create = reinterpret_cast<CreateBrowserDllObjFn>(GetProcAddress(module, kCreateBrowserDllObj));
  IBrowserHost* host = create ? create() : nullptr;
  // A missing factory export, or a factory that returns null, frees the module at once and leaves
  // module_ and host_ null.
  if (!host) {
    FreeLibrary(module);
    return false;
  }
  module_ = module;
  host_ = host;
  // A nonzero Init makes Load return false, but the module and host stay loaded and the forwarding
  // calls still reach them.
  return host_->Init(instance, cacheFolder, language, webMenu) == 0;
}

void BrowserHost::Unload() {
  if (!module_) return;
  // host_ is cleared before FreeLibrary so it never points into an unloaded module.
  if (auto destroy = reinterpret_cast<DestroyBrowserDllFn>(GetProcAddress(module_, kDestroyBrowserDll))) destroy();
  host_ = nullptr;
  FreeLibrary(module_);
  module_ = nullptr;
}

void BrowserHost::RunLoop() {
  if (host_) host_->RunLoop();
}

void BrowserHost::Shutdown() {
  if (host_) host_->Shutdown();
}

// Returns false only when no host is loaded; the host's own result is not reported.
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

/*
 * A process-wide host for brwHostLib.dll in the browserSource folder. Load gets the host object
 * from the creation export, and Unload ends and frees it. Every other method forwards to that
 * object through host_. Only the Open*Wnd methods return false when no object is held.
 */
#include "core/app/browser/browser_host.h"

#include <utility>

#include "support/folders/exe_paths.h"
#include "win32/modules.h"

namespace GAMELAUNCHER {

BrowserHost& BrowserHost::GetInstance() {
  // The host is created on the heap and never deleted, so no destructor runs at exit.
  // EndApplication calls Shutdown and Unload itself.
  static BrowserHost* const host = new BrowserHost(GetExeDir());
  return *host;
}

BrowserHost::BrowserHost(std::wstring exeDir) : exeDir_(std::move(exeDir)) {}

BrowserHost::~BrowserHost() { Unload(); }

bool BrowserHost::Load(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language,
                       bool webMenu) {
  // Reloading first releases any library and host from an earlier Load.
  Unload();
  const std::wstring libraryFolder = exeDir_ + L"browserSource";
  // The engine's own files lie beside the library.
  SetDllDirectoryW(libraryFolder.c_str());
  // A true result from library_.Load is treated as failure, and so is a null object from the
  // creation export below.
  if (library_.Load(libraryFolder + L"/brwHostLib.dll", {kCreateBrowserDllObj})) return false;
  IBrowserHost* host = library_.Export<CreateBrowserDllObjFn>(kCreateBrowserDllObj)();
  if (!host) {
    library_.Free();
    return false;
  }
  host_.Take(host);
  // Load counts as successful only when the host's Init returns 0.
  return host_.Call(&IBrowserHost::Init, instance, cacheFolder, language, webMenu) == 0;
}

void BrowserHost::Unload() {
  if (!library_.loaded()) return;
  // Optional: a library without it needs no ending.
  if (auto destroy = library_.Export<DestroyBrowserDllFn>(kDestroyBrowserDll)) destroy();
  host_.Drop();
  library_.Free();
}

void BrowserHost::RunLoop() { host_.Call(&IBrowserHost::RunLoop); }

void BrowserHost::Shutdown() { host_.Call(&IBrowserHost::Shutdown); }

bool BrowserHost::OpenWebWnd(const std::wstring& url, int width, int height) {
  if (!host_.held()) return false;
  host_.Call(&IBrowserHost::OpenWebWnd, url, width, height);
  return true;
}

bool BrowserHost::OpenPayWnd(const std::wstring& url, int width, int height) {
  if (!host_.held()) return false;
  host_.Call(&IBrowserHost::OpenPayWnd, url, width, height);
  return true;
}

bool BrowserHost::OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie) {
  if (!host_.held()) return false;
  host_.Call(&IBrowserHost::OpenLoginWnd, url, std::move(login), std::move(cookie));
  return true;
}

HWND BrowserHost::OpenLoginPage(const std::wstring& url, PageCommandHandler handler) {
  return host_.Call(&IBrowserHost::OpenLoginPage, url, std::move(handler));
}

void BrowserHost::Navigate(int target, const std::wstring& url) { host_.Call(&IBrowserHost::Navigate, target, url); }

HWND BrowserHost::GetWnd() { return host_.Call(&IBrowserHost::GetWnd); }

}  // namespace GAMELAUNCHER

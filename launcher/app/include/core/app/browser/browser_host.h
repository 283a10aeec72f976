// The holder of the browser-engine host library "brwHostLib.dll", which lies in the folder
// "browserSource" beside the executable. It is loaded only in browser mode and in the engine's
// child processes; elsewhere it stays unloaded and every forwarding operation does nothing.
//
// Threads: UI thread only. The handlers given to the library may be called on its threads (see
// browser_host_interface.h).
#pragma once

#include <string>

#include "core/app/browser/browser_host_interface.h"
#include "support/system/partner_library.h"
#include "support/system/partner_object.h"
#include "win32/types.h"

namespace GAMELAUNCHER {

class BrowserHost {
 public:
  // The process's holder, looking beside the running executable; never destroyed.
  static BrowserHost& GetInstance();

  // A holder looking beside an executable in exeDir (with its trailing separator).
  explicit BrowserHost(std::wstring exeDir);
  // Unloads the library.
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Loads the library (after unloading one loaded before), makes its object and starts the
  // engine. False when the library or its object is missing (nothing stays loaded) or Init fails
  // (the library stays loaded with its object).
  bool Load(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language, bool webMenu);
  // Ends the library's object through its DestroyBrowserDll, when it exports one, and frees it.
  void Unload();

  void RunLoop();
  void Shutdown();
  // False without the library's object.
  bool OpenWebWnd(const std::wstring& url, int width, int height);
  bool OpenPayWnd(const std::wstring& url, int width, int height);
  bool OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie);
  // Null without the library's object.
  HWND OpenLoginPage(const std::wstring& url, PageCommandHandler handler);
  void Navigate(int target, const std::wstring& url);
  HWND GetWnd();

 private:
  const std::wstring exeDir_;
  PartnerLibrary library_;
  PartnerObject<IBrowserHost> host_;
};

}  // namespace GAMELAUNCHER

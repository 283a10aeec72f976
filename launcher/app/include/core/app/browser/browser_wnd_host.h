// The holder of the browser-window library "brwWndLib.dll", which the web-login halls use for
// their login and web windows. The library is loaded only from the executable's folder, never
// from the current folder: a library planted in the folder a launcher is started from must not
// run inside it.
//
// Threads: UI thread only. Without the library every operation does nothing, and the hall's
// login window never opens.
#pragma once

#include <string>

#include "core/app/browser/browser_wnd_interface.h"
#include "support/system/partner_library.h"
#include "support/system/partner_object.h"
#include "win32/types.h"

namespace GAMELAUNCHER {

class BrowserWndHost {
 public:
  // The process's holder, made on first use beside the running executable with the skin
  // module; kept until the process ends.
  static BrowserWndHost& GetInstance();

  // Loads the library from exeDir (with its trailing separator) when it is there, and gives its
  // object the module whose resources it may use.
  BrowserWndHost(const std::wstring& exeDir, HINSTANCE skinInstance);
  BrowserWndHost(const BrowserWndHost&) = delete;
  BrowserWndHost& operator=(const BrowserWndHost&) = delete;

  // The login window returns once it has closed, after the callbacks have run.
  void OpenLoginWnd(const char* url, const char* title);
  void OpenWebWnd(const wchar_t* url, int width, int height, int flags);
  // The halls that hold their URL as UTF-8.
  void OpenWebWnd(const char* url, int width, int height, int flags);
  void OpenWebWndEx(const char* text, const wchar_t* url);
  void SetCookie(const char* cookie);
  // The login page returns once it has finished, after the callbacks have run.
  void OpenLoginPage(const char* url);
  void ExecCommand(const wchar_t* text);
  // The halls that hold their command as UTF-8.
  void ExecCommand(const char* text);
  void SetLoginCallback(WebLoginCallback callback);
  void SetCloseCallback(WebCloseCallback callback);

 private:
  PartnerLibrary library_;
  PartnerObject<IBrowserWnd> wnd_;
};

}  // namespace GAMELAUNCHER

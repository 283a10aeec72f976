// What the launcher requires of the browser-engine host library "brwHostLib.dll": its exports and
// the object they hand out. The virtual operations keep the library's slot order; the first slot
// is one the launcher never calls.
//
// Threads: every call comes from the UI thread. The library calls the handlers it was given on
// the thread that runs RunLoop; a page's reply function may be called later from any thread.
#pragma once

#include <functional>
#include <string>

#include "core/app/browser/user_msg.h"
#include "win32/types.h"

namespace GAMELAUNCHER {

// Answers one page command; true while the page may still use it.
using PageReply = std::function<bool(const std::string& reply)>;
// A command of the local login page; the reply is called at most once, possibly later.
using PageCommandHandler =
    std::function<bool(const std::string& command, const std::string& arguments, PageReply reply)>;
// The host's login window: code 0 delivers the record, 1 the window was closed, 2 go on to the
// launcher.
using HostLoginCallback =
    std::function<bool(const int& code, const std::string& text, const QLKITDLL::tag_userMsg& record)>;
using HostCookieCallback = std::function<bool(const std::string& name, const std::string& value)>;

class IBrowserHost {
 public:
  virtual void Unused() = 0;
  // 0: the engine runs. An empty cache folder starts one of the engine's child processes.
  virtual int Init(HINSTANCE instance, const std::wstring& cacheFolder, const std::wstring& language, bool webMenu) = 0;
  // The process's main loop in browser mode; returns when the engine ends.
  virtual void RunLoop() = 0;
  virtual void Shutdown() = 0;
  virtual void OpenWebWnd(const std::wstring& url, int width, int height) = 0;
  virtual void OpenPayWnd(const std::wstring& url, int width, int height) = 0;
  virtual HWND GetWnd() = 0;
  // What a library returns here means nothing, and some return nothing at all: it is not read.
  virtual void OpenLoginWnd(const std::wstring& url, HostLoginCallback login, HostCookieCallback cookie) = 0;
  // The page's window, which the channel keeps.
  virtual HWND OpenLoginPage(const std::wstring& url, PageCommandHandler handler) = 0;
  virtual void Navigate(int target, const std::wstring& url) = 0;

 protected:
  ~IBrowserHost() = default;  // the library's DestroyBrowserDll ends the object
};

constexpr const char kCreateBrowserDllObj[] = "CreateBrowserDllObj";
constexpr const char kDestroyBrowserDll[] = "DestroyBrowserDll";  // optional
using CreateBrowserDllObjFn = IBrowserHost* (*)();
using DestroyBrowserDllFn = void (*)();

}  // namespace GAMELAUNCHER

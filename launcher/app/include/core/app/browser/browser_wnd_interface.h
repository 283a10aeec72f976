// What the launcher requires of the browser-window library "brwWndLib.dll": its export and the
// object it hands out. The virtual operations keep the library's slot order; slot 7 is one the
// launcher never calls.
//
// Threads: every call comes from the UI thread. The login and close callbacks run before the
// login window or page call returns, on the calling thread.
#pragma once

#include <functional>
#include <string>

#include "core/base/records/pf_user_info.h"
#include "win32/types.h"

namespace GAMELAUNCHER {

using WebLoginCallback =
    std::function<bool(const int& code, const std::string& message, const QLKITDLL::tagPFUserInfo& user)>;
// Called when the player closes the login window.
using WebCloseCallback = std::function<bool(std::string first, std::string second)>;

class IBrowserWnd {
 public:
  // instance: the module whose resources the library may use.
  virtual void Init(HINSTANCE instance) = 0;
  virtual void OpenLoginWnd(const char* url, const char* title) = 0;
  virtual void OpenWebWnd(const wchar_t* url, int width, int height, int flags) = 0;
  virtual void OpenWebWndEx(const char* text, const wchar_t* url) = 0;
  virtual void SetCookie(const char* cookie) = 0;
  virtual void OpenLoginPage(const char* url) = 0;
  virtual void ExecCommand(const wchar_t* text) = 0;
  virtual void Unused() = 0;
  virtual void SetLoginCallback(WebLoginCallback callback) = 0;
  virtual void SetCloseCallback(WebCloseCallback callback) = 0;

 protected:
  ~IBrowserWnd() = default;  // the library keeps its object for the whole process
};

constexpr const char kGetBrowserWndInstance[] = "getInstance";
using GetBrowserWndInstanceFn = IBrowserWnd* (*)();

}  // namespace GAMELAUNCHER

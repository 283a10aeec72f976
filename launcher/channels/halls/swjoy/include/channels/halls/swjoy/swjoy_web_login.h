// What the Swjoy channel keeps for the whole process: the hall's window, which hears of the
// launcher's exit and of the verified player's token. The OAuth2 login runs in the shared IE login
// window, class "SWLoginWnd", and ends on the redirect with a code; the payment and other pages
// the game asks for open in windows of the browser-window library.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "channels/shared/hall_messages/hall_window_messenger.h"
#include "core/app/browser/browser_wnd_interface.h"

namespace GAMELAUNCHER {

class BrowserWndHost;

class GameHallSwjoyWebLogin {
 public:
  // The process's, made on first use and kept until the process ends.
  static GameHallSwjoyWebLogin& GetInstance();

  // browserWnd: where the pages open; null takes the process's on first use.
  explicit GameHallSwjoyWebLogin(BrowserWndHost* browserWnd = nullptr) : browserWnd_(browserWnd) {}

  // The hall's window handle in decimal; none (0) when it is no number.
  void SetHallWnd(const std::wstring& winId) { hall_.SetHallWnd(winId); }
  // Shows the login window on the page (only a web address is loaded: it comes from custom.dat),
  // modal; returns once it has closed, after the callback.
  void OpenLoginWnd(const std::wstring& url, WebLoginCallback onResult);
  // Type 1 "1" to the hall; nothing without a hall window.
  bool NotifyExit() { return hall_.NotifyExit(); }
  // Type 2 with the text to the hall; nothing without a hall window.
  bool SendText(const std::wstring& text) { return hall_.SendText(text); }
  // A 1200 x 850 web window on the address, when it is an http or https one.
  void OpenPayWnd(const std::string& url) { OpenWebWnd(url); }
  void OpenWebWnd(const std::string& url);

 private:
  BrowserWndHost& browserWnd();

  HallWindowMessenger hall_;
  BrowserWndHost* browserWnd_;
};

}  // namespace GAMELAUNCHER

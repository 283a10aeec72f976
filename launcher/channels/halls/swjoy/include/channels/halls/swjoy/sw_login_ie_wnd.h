// The page window of the Swjoy login: the browser control ("ActiveXIE" of its skin) on the OAuth2
// page, owned by the login frame. Every completed document asks the frame to place and show it
// (0x405) and is logged, its code masked; the redirect with a code goes to onCode.
//
// Threads: UI thread.
#pragma once

#include <functional>
#include <string>

#include "duilib/web_browser.h"
#include "duilib/window_impl_base.h"

namespace GAMELAUNCHER {

// Posted to the frame: a document has completed.
constexpr UINT kLoginPageCompleteMessage = 0x405;
// Posted by the frame to itself: a code waits to be handed over.
constexpr UINT kLoginCodeMessage = 0x406;

// Watches the documents the control completes.
class SWLoginEventHandler : public DuiLib::CWebBrowserEventHandler {
 public:
  SWLoginEventHandler(HWND ownerWnd, std::function<void(std::string code)> onCode)
      : ownerWnd_(ownerWnd), onCode_(std::move(onCode)) {}
  void DocumentComplete(DuiLib::CWebBrowserUI* browser, DuiLib::LPCTSTR url) override;

 private:
  HWND ownerWnd_;
  std::function<void(std::string code)> onCode_;
};

class SWLoginIEWnd : public DuiLib::WindowImplBase {
 public:
  // Only a web address (http, https) is shown: the address comes from custom.dat.
  SWLoginIEWnd(HWND ownerWnd, std::wstring url, std::function<void(std::string code)> onCode)
      : url_(std::move(url)), events_(ownerWnd, std::move(onCode)) {}

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"SWLoginWnd"; }
  std::wstring GetSkinFile() override { return L"XML_MAIN_WINDOW_IE"; }
  void InitWindow() override;

 private:
  std::wstring url_;
  SWLoginEventHandler events_;
};

}  // namespace GAMELAUNCHER

// A payment page in the toolkit's browser control ("ActiveXIE" of its skin), in a window of its
// own that stays above the game's window. Modeless: the caller creates it with new, calls
// ShowPayWnd and keeps no pointer; the window deletes itself after its last message. Only web
// addresses (http, https) are shown; any other leaves the window empty.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

class ChannelIEBrowserWnd : public WndBase, public DuiLib::CWebBrowserEventHandler {
 public:
  // owner: the game's window, or null for a topmost window centred on the work area.
  void ShowPayWnd(HWND owner, const std::wstring& url);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"ChannelIEBrowserWndClass"; }
  std::wstring GetSkinFolder() override { return L""; }
  std::wstring GetSkinFile() override { return L"xml/channel_ie_browserwnd.xml"; }
  void InitWindow() override;
  void OnFinalMessage(HWND hWnd) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  std::wstring url_;
};

}  // namespace GAMELAUNCHER

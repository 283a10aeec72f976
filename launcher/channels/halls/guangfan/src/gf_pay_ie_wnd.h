// The GuangFan hall's payment page: a plain window, owned by the game's window, with the page in
// the toolkit's browser control ("ActiveXIE" of its skin). Modeless; the launcher never closes it,
// and it deletes itself after its last message. Only web addresses (http, https) are shown; any
// other leaves the window empty.
//
// Threads: UI thread.
#pragma once

#include <string>
#include <utility>

#include "UIlib.h"
#include "channels/halls/guangfan/guangfan_settings.h"

namespace GAMELAUNCHER {

class GFPayIEWnd : public DuiLib::WindowImplBase {
 public:
  // Opens a new window on the page, owned by owner (the game's window; null: none), centred on it.
  static void Open(HWND owner, const std::string& url);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return kGuangFanPayClass; }
  std::wstring GetSkinFile() override { return L"XML_MAIN_WINDOW_PAY_IE"; }
  void InitWindow() override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  explicit GFPayIEWnd(std::string url) : url_(std::move(url)) {}

  const std::string url_;
};

}  // namespace GAMELAUNCHER

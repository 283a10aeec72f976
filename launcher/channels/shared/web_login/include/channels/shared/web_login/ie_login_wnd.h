// The login of the halls whose page runs in the toolkit's browser control: a modal skinned frame
// ("XML_MAIN_WINDOW", with "minBtn" and "closeBtn") and, floating over a fixed area of it, an
// owned window with the page ("XML_MAIN_WINDOW_IE", with "ActiveXIE"). Every document the page
// completes re-places the page window and is offered to the hall's finder; the first login code it
// finds ends the login. The result reaches the hall's callback:
//   - a code: ret 0, action "close", a record whose user_id is the code (it may be empty);
//   - "closeBtn": ret 1, action "close", an empty record;
//   - the system close command: no call.
//
// Threads: UI thread (checked in debug builds); the browser control raises its events there.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UIlib.h"
#include "core/base/records/pf_user_info.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

using WebLoginResult =
    std::function<bool(const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& info)>;
// Asked with the address of every completed document; the login code when it is the landing.
using LandingCodeFinder = std::function<std::optional<std::string>(const std::string& address)>;

// The window text of the frame, which the page window never shows.
inline constexpr wchar_t kIeLoginFrameText[] = L"碧空行纪之远征";

class IeLoginPageWnd;

class IeLoginWnd : public DuiLib::WindowImplBase {
 public:
  // className: the window-class name of both windows of the hall.
  IeLoginWnd(std::wstring className, LandingCodeFinder findCode);

  // Creates the frame (no parent, 1600 x 700, the title), loads the page, brings the frame to
  // the front, centres it and runs it modally; returns after both windows closed and the callback
  // ran, when it ran. The windows delete themselves.
  static void RunModal(std::unique_ptr<IeLoginWnd> wnd, const std::wstring& title, const std::wstring& url,
                       WebLoginResult onResult);

  // Keeps the callback (replacing an earlier one) and opens the page window, hidden in place.
  void LoadLoginPage(const std::wstring& url, WebLoginResult onResult);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return className_.c_str(); }
  std::wstring GetSkinFile() override { return L"XML_MAIN_WINDOW"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  friend class IeLoginPageWnd;

  // Called by the page window: the code is handled once the browser's event has returned.
  void OnLandingCode(std::string code);
  void PlacePageWnd(bool show);
  void DeliverCode();
  void OnMinBtn(DuiLib::TNotifyUI& msg);
  void OnCloseBtn(DuiLib::TNotifyUI& msg);

  const std::wstring className_;
  const LandingCodeFinder findCode_;
  WebLoginResult onResult_;
  HWND pageWnd_ = nullptr;
  HICON icon_ = nullptr;  // the executable's, this window's own
  std::optional<std::string> landingCode_;
  DuiLib::CControlUI* minBtn_ = nullptr;
  DuiLib::CControlUI* closeBtn_ = nullptr;

  const ThreadAffinity uiThread_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

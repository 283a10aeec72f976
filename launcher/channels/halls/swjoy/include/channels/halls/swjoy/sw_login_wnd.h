// Swjoy's OAuth2 login: a skinned frame, SWLoginWnd, with an owned window that floats over a fixed
// area of it and holds the page in the browser control, SWLoginIEWnd. Each completed document
// places and shows the page window; the redirect with a code hands the callback a record whose
// user_id is that code (ret 0, action "close") and closes the frame. "closeBtn" hands ret 1 and
// an empty record, then closes; the title bar's close ends it without a callback.
//
// Threads: UI thread. The frame object outlives its window (the web login keeps it); the page
// window closes with its owner.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/app/browser/browser_wnd_interface.h"
#include "duilib/window_impl_base.h"

namespace GAMELAUNCHER {

class SWLoginIEWnd;

class SWLoginWnd : public DuiLib::WindowImplBase {
 public:
  // The page window's size and its place inside the frame's rectangle.
  static constexpr int kPageLeft = 651;
  static constexpr int kPageTop = 210;
  static constexpr int kPageWidth = 761;
  static constexpr int kPageHeight = 444;

  SWLoginWnd();
  // Destroys the windows still open.
  ~SWLoginWnd() override;

  // Keeps the callback (replacing the last) and, the first time, opens the page window on the
  // address, hidden until the frame places it.
  void LoadLoginPage(const std::wstring& url, WebLoginCallback onResult);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"SWLoginWnd"; }
  std::wstring GetSkinFile() override { return L"XML_MAIN_WINDOW"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void PlaceIEWnd(bool show);
  // The page window found a code; it is handed over once this message loop comes to it.
  void OnPageCode(std::string code);
  void HandOverCode();
  void OnMinBtn(DuiLib::TNotifyUI& msg);
  void OnCloseBtn(DuiLib::TNotifyUI& msg);

  std::unique_ptr<SWLoginIEWnd> ieWnd_;
  DuiLib::CControlUI* minBtn_ = nullptr;
  DuiLib::CControlUI* closeBtn_ = nullptr;
  WebLoginCallback onResult_;
  // Kept here rather than in the message: a message from another process carries no pointer
  // this window would follow.
  std::optional<std::string> pageCode_;
  HICON icon_ = nullptr;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

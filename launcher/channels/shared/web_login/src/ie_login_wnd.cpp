/*
 * Runs the modal login frame and its floating page window. RunModal creates the frame,
 * LoadLoginPage creates the page once, and PlacePageWnd keeps it over a fixed spot of the frame,
 * hidden until the frame moves or a document completes. A code the page finds waits in
 * landingCode_ until a posted message reaches DeliverCode, which calls back and closes the frame;
 * the close button calls back with 1 instead. On the frame's last message it destroys the page
 * window, its icon and itself.
 */
#include "channels/shared/web_login/ie_login_wnd.h"

#include <utility>

#include "ie_login_page_wnd.h"
#include "support/folders/exe_paths.h"
#include "support/shell/file_icon.h"
#include "support/shell/window_front.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kLoginWndStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr int kFrameWidth = 1600;
constexpr int kFrameHeight = 700;
// Where the page sits on the frame's skin.
constexpr int kPageLeft = 651;
constexpr int kPageTop = 210;
constexpr int kPageWidth = 761;
constexpr int kPageHeight = 444;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(IeLoginWnd, DuiLib::WindowImplBase)
DUI_ON_CLICK_CTRNAME(L"minBtn", OnMinBtn)
DUI_ON_CLICK_CTRNAME(L"closeBtn", OnCloseBtn)
DUI_END_MESSAGE_MAP()

IeLoginWnd::IeLoginWnd(std::wstring className, LandingCodeFinder findCode)
    : className_(std::move(className)), findCode_(std::move(findCode)) {}

void IeLoginWnd::RunModal(std::unique_ptr<IeLoginWnd> wnd, const std::wstring& title, const std::wstring& url,
                          WebLoginResult onResult) {
  // On a failed Create the unique_ptr still owns the window and deletes it; the callback never
  // runs.
  if (wnd->Create(nullptr, title.c_str(), kLoginWndStyle, 0, 0, 0, kFrameWidth, kFrameHeight) == nullptr) return;
  IeLoginWnd& frame = *wnd.release();  // deletes itself from here on
  frame.LoadLoginPage(url, std::move(onResult));
  BringWindowToFront(frame.GetHWND(), false);
  frame.CenterWindow();
  frame.ShowModal();
}

void IeLoginWnd::LoadLoginPage(const std::wstring& url, WebLoginResult onResult) {
  DV_CHECK_THREAD(uiThread_, "IeLoginWnd");
  onResult_ = std::move(onResult);
  // A second call only swaps the callback; the page keeps its first address.
  if (pageWnd_ == nullptr) {
    auto page = std::make_unique<IeLoginPageWnd>(*this, url);
    pageWnd_ = page->Create(m_hWnd, L"IEMainWnd", kLoginWndStyle, 0, 0, 0, kPageWidth, kPageHeight);
    if (pageWnd_ != nullptr) page.release();  // deletes itself from here on
  }
  // Kept hidden here: the page shows on WM_MOVE or on its first completed document.
  PlacePageWnd(false);
}

void IeLoginWnd::InitWindow() {
  icon_ = GetFileIcon(GetExePath().c_str());
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  minBtn_ = m_pm.FindControl(L"minBtn");
  closeBtn_ = m_pm.FindControl(L"closeBtn");
  SetWindowTextW(m_hWnd, kIeLoginFrameText);
}

LRESULT IeLoginWnd::HandleCustomMessage(UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  // Left unhandled, so that the base class still processes each message, the double click
  // excepted.
  bHandled = FALSE;
  switch (uMsg) {
    case WM_MOVE:
    case kIeLoginPageCompleted:
      PlacePageWnd(true);
      break;
    case WM_CLOSE:
      // Posted, not sent, so that the page closes after the frame's handling has returned.
      if (IsWindow(pageWnd_)) PostMessageW(pageWnd_, WM_CLOSE, 0, 0);
      break;
    case WM_NCLBUTTONDBLCLK:
      bHandled = TRUE;  // the frame keeps its size
      break;
    case kIeLoginCodeFound:
      DeliverCode();
      break;
    default:
      break;
  }
  return 0;
}

void IeLoginWnd::OnFinalMessage(HWND hWnd) {
  // The page window reports to this object: it must not outlive it.
  if (IsWindow(pageWnd_)) DestroyWindow(pageWnd_);
  DuiLib::WindowImplBase::OnFinalMessage(hWnd);
  // The icon is the frame's own, from GetFileIcon, and is released only after the base class's
  // final handling.
  if (icon_ != nullptr) DestroyIconHandle(icon_);
  delete this;
}

void IeLoginWnd::OnLandingCode(std::string code) {
  landingCode_ = std::move(code);
  PostMessageW(m_hWnd, kIeLoginCodeFound, 0, 0);
}

void IeLoginWnd::PlacePageWnd(bool show) {
  if (!IsWindow(pageWnd_)) return;
  RECT frame{};
  GetWindowRect(m_hWnd, &frame);
  // The buttons are laid out again so that they stay drawn beside the page.
  for (DuiLib::CControlUI* button : {minBtn_, closeBtn_}) {
    if (button != nullptr) button->SetPos(button->GetPos());
  }
  // A frame at (100, 50) puts the page at (751, 260), 761 by 444.
  MoveWindow(pageWnd_, frame.left + kPageLeft, frame.top + kPageTop, kPageWidth, kPageHeight, TRUE);
  ::ShowWindow(pageWnd_, show ? SW_SHOW : SW_HIDE);
}

void IeLoginWnd::DeliverCode() {
  // Two codes found before delivery post twice: the first post delivers the later code, and the
  // second finds nothing.
  if (!landingCode_) return;
  QLKITDLL::tagPFUserInfo info;
  info.user_id = std::move(*landingCode_);
  landingCode_.reset();
  if (onResult_) onResult_(0, "close", info);
  PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void IeLoginWnd::OnMinBtn(DuiLib::TNotifyUI& /*msg*/) { PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void IeLoginWnd::OnCloseBtn(DuiLib::TNotifyUI& /*msg*/) {
  if (onResult_) onResult_(1, "close", QLKITDLL::tagPFUserInfo());
  PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace GAMELAUNCHER

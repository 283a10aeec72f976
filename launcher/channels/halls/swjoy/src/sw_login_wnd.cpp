/*
 * Frame window of the login, owning a separate browser window laid over its page area and kept
 * aligned on moves and page loads. A code found by the page is stored, and a message is posted.
 * The frame's own message handling then hands it to the callback: result 0 with the code in
 * user_id, or 1 when the close button is clicked. After either result the frame closes itself.
 */
#include "channels/halls/swjoy/sw_login_wnd.h"

#include <utility>

#include "channels/halls/swjoy/sw_login_ie_wnd.h"
#include "support/folders/exe_paths.h"
#include "support/shell/file_icon.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPageWndStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;

// Lays the control out again where it is.
void PlaceAgain(DuiLib::CControlUI* control) {
  if (control != nullptr) control->SetPos(control->GetPos(), true);
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(SWLoginWnd, DuiLib::WindowImplBase)
DUI_ON_CLICK_CTRNAME(L"minBtn", OnMinBtn)
DUI_ON_CLICK_CTRNAME(L"closeBtn", OnCloseBtn)
DUI_END_MESSAGE_MAP()

SWLoginWnd::SWLoginWnd() = default;

SWLoginWnd::~SWLoginWnd() {
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // The page window has its own handle, created with this frame as parent, so it is destroyed
  // explicitly here; the unique_ptr then releases its object.
  if (ieWnd_ && IsWindow(ieWnd_->GetHWND())) DestroyWindow(ieWnd_->GetHWND());
  if (icon_ != nullptr) DestroyIconHandle(icon_);
}

void SWLoginWnd::LoadLoginPage(const std::wstring& url, WebLoginCallback onResult) {
  onResult_ = std::move(onResult);
  // Only the first call creates the page window. Later calls replace the callback but keep the
  // page already loaded.
  if (!ieWnd_) {
    ieWnd_ = std::make_unique<SWLoginIEWnd>(m_hWnd, url, [this](std::string code) { OnPageCode(std::move(code)); });
    ieWnd_->Create(m_hWnd, L"IEMainWnd", kPageWndStyle, 0, 0, 0, kPageWidth, kPageHeight);
  }
  // Placed but hidden; kLoginPageCompleteMessage shows it once a page has loaded.
  PlaceIEWnd(false);
}

void SWLoginWnd::InitWindow() {
  icon_ = GetFileIcon(GetExePath().c_str());
  if (icon_ != nullptr) {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  minBtn_ = m_pm.FindControl(L"minBtn");
  closeBtn_ = m_pm.FindControl(L"closeBtn");
  SetWindowTextW(m_hWnd, L"碧空行纪之远征");
}

LRESULT SWLoginWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The base handler runs first, and 0 is returned whatever the message.
  WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  switch (uMsg) {
    // The page window follows the frame's screen position, because it is not a child control. With
    // the frame at (100, 200) it moves to (100 + kPageLeft, 200 + kPageTop).
    case WM_MOVE:
    case kLoginPageCompleteMessage:
      PlaceIEWnd(true);
      break;
    case kLoginCodeMessage:
      HandOverCode();
      break;
    default:
      break;
  }
  return 0;
}

void SWLoginWnd::OnFinalMessage(HWND hWnd) {
  // The object stays with the web login that made it.
  WindowImplBase::OnFinalMessage(hWnd);
}

void SWLoginWnd::PlaceIEWnd(bool show) {
  if (!ieWnd_ || !IsWindow(ieWnd_->GetHWND())) return;
  RECT frame{};
  GetWindowRect(m_hWnd, &frame);
  PlaceAgain(minBtn_);
  PlaceAgain(closeBtn_);
  MoveWindow(ieWnd_->GetHWND(), frame.left + kPageLeft, frame.top + kPageTop, kPageWidth, kPageHeight, TRUE);
  ieWnd_->ShowWindow(show, show);
}

void SWLoginWnd::OnPageCode(std::string code) {
  // Stored and posted rather than handed over at once, so the callback and the close run from the
  // frame's message loop after the browser event has returned.
  pageCode_ = std::move(code);
  PostMessageW(m_hWnd, kLoginCodeMessage, 0, 0);
}

void SWLoginWnd::HandOverCode() {
  // A repeated message after the code was taken finds nothing, so each code reaches the callback
  // at most once.
  if (!pageCode_) return;
  QLKITDLL::tagPFUserInfo record;
  record.user_id = std::move(*pageCode_);
  pageCode_.reset();
  if (onResult_) onResult_(0, "close", record);
  PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void SWLoginWnd::OnMinBtn(DuiLib::TNotifyUI& /*msg*/) { PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void SWLoginWnd::OnCloseBtn(DuiLib::TNotifyUI& /*msg*/) {
  // An empty record with result 1 tells the owner the window was closed without a login.
  if (onResult_) onResult_(1, "close", QLKITDLL::tagPFUserInfo());
  PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace GAMELAUNCHER

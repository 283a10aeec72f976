/*
 * Shows the desktop-client window in one of two modes: a modal offer at start-up when the client
 * is found, and a topmost, non-modal notice after a blocked payment. Each window is created on the
 * heap and held by a unique_ptr until Make succeeds; it is then released to the window, which
 * deletes itself in OnFinalMessage. In the notice mode InitWindow rewrites the skin's texts, and
 * Apply looks the client up again, then launches it with the stored arguments or opens the
 * download page.
 */
#include "channels/store/ms_store/check_veltrove_show_wnd.h"

#include <memory>
#include <utility>

#include "channels/store/ms_store/desktop_client.h"
#include "channels/store/ms_store/ms_store_settings.h"
#include "support/shell/process_launch.h"
#include "support/shell/url_opening.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kCheckWndStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(CheckVeltroveShowWnd, WndBase)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"btn_cancle", OnCancel)
DUI_END_MESSAGE_MAP()

CheckVeltroveShowWnd::CheckVeltroveShowWnd(Mode mode, std::wstring launchArgs)
    : mode_(mode), launchArgs_(std::move(launchArgs)) {}

// Returns -1 when no client is found (outPath untouched), 0 when the window cannot be made, else
// the modal result: 1 from Apply, 0 from Cancel.
int CheckVeltroveShowWnd::ShowIfClientInstalled(std::wstring& outPath) {
  const std::wstring client = FindDesktopClient();
  if (client.empty()) return -1;
  outPath = client;
  std::unique_ptr<CheckVeltroveShowWnd> wnd(new CheckVeltroveShowWnd(Mode::ClientOffer, L""));
  if (!wnd->Make(WS_EX_LEFT)) return 0;
  // After release the unique_ptr no longer owns the window, so a failed Make above still frees it,
  // while a shown window is freed only by its own OnFinalMessage.
  return static_cast<int>(wnd.release()->ShowModal());  // deletes itself from here on
}

// Not modal: the caller goes on at once, and each call opens a further window beside any still
// open.
void CheckVeltroveShowWnd::ShowPayBlocked(const std::wstring& launchArgs) {
  std::unique_ptr<CheckVeltroveShowWnd> wnd(new CheckVeltroveShowWnd(Mode::PayBlocked, launchArgs));
  if (!wnd->Make(WS_EX_TOPMOST)) return;
  wnd.release()->ShowWindow(true, true);  // deletes itself from here on
}

bool CheckVeltroveShowWnd::Make(DWORD exStyle) {
  if (Create(nullptr, L"CheckVeltroveShowWnd", kCheckWndStyle, exStyle) == nullptr) return false;
  CenterWindow();
  return true;
}

void CheckVeltroveShowWnd::InitWindow() {
  WndBase::InitWindow();
  // The offer mode keeps the skin's texts and buttons as they are.
  if (mode_ != Mode::PayBlocked) return;
  if (DuiLib::CControlUI* close = m_pm.FindControl(L"closebtn")) close->SetVisible(true);
  if (DuiLib::CControlUI* content = m_pm.FindControl(L"content_1")) {
    content->SetText(
        L"Recharge can't be completed on your current system. Please continue your payment in Veltrove Desktop.");
  }
  if (DuiLib::CControlUI* second = m_pm.FindControl(L"content_2")) second->SetVisible(false);
  if (DuiLib::CControlUI* apply = m_pm.FindControl(L"btn_apply")) apply->SetText(L"Use Veltrove Desktop");
}

LRESULT CheckVeltroveShowWnd::HandleCustomMessage(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                                  BOOL& /*bHandled*/) {
  // Not WndBase's: the launcher's broadcasts leave this window as it is.
  return 1;
}

// The window deletes itself here, which is why ShowIfClientInstalled and ShowPayBlocked release
// their unique_ptr once the window exists.
void CheckVeltroveShowWnd::OnFinalMessage(HWND hWnd) {
  WndBase::OnFinalMessage(hWnd);
  delete this;
}

void CheckVeltroveShowWnd::OnApply(DuiLib::TNotifyUI& /*msg*/) {
  // The client is looked up at click time, not when the window opened; a client that is missing or
  // fails to launch sends the player to the download page instead.
  if (mode_ == Mode::PayBlocked) {
    const std::wstring client = FindDesktopClient();
    if (client.empty() || !LaunchDetached(client, launchArgs_)) OpenWebAddress(kDesktopClientDownloadPage);
  }
  // Both modes close with 1, which ShowIfClientInstalled passes on as the player's yes.
  Close(1);
}

void CheckVeltroveShowWnd::OnCancel(DuiLib::TNotifyUI& /*msg*/) { Close(0); }

}  // namespace GAMELAUNCHER

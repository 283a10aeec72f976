/*
 * Runs the modal sign-in window for the PelMor store. It has two pages: a sign-in page whose
 * button starts the SDK sign-in, and a player page that shows the signed-in user and starts the
 * game login. Clicks call the PelMorSdkHelper singleton, and its answers come back as posted
 * window messages that HandleCustomMessage collects with TakeResult. A game login's answer closes
 * the window with 1 on success, which RunModal reports as true. The web sign-in's return link
 * arrives through a second launch, which the host passes on as command records that are fed to the
 * helper.
 */
#include "channels/store/publisher/pelmor_login_wnd.h"

#include <memory>
#include <optional>

#include "channels/store/publisher/pelmor_sdk_helper.h"
#include "channels/store/publisher/publisher_settings.h"
#include "core/app/windows/window_messages.h"
#include "core/base/guard/command_record.h"
#include "support/folders/exe_paths.h"
#include "support/shell/file_icon.h"
#include "support/shell/window_front.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kLoginWndStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
// Indices of the pages inside the "maintab" tab layout.
constexpr int kSignInPage = 0;
constexpr int kPlayerPage = 1;

}  // namespace

PelMorLoginWnd::PelMorLoginWnd(LauncherWndHost& host) : host_(host) {}

bool PelMorLoginWnd::RunModal(LauncherWndHost& host) {
  auto wnd = std::make_unique<PelMorLoginWnd>(host);
  // On failure the unique_ptr still owns the window and deletes it when RunModal returns.
  if (wnd->Create(nullptr, L"PelMor Login", kLoginWndStyle, WS_EX_LEFT) == nullptr) return false;
  // After release nothing here deletes the window: OnFinalMessage does.
  PelMorLoginWnd& window = *wnd.release();  // deletes itself from here on
  BringWindowToFront(window.GetHWND(), false);
  window.CenterWindow();
  // Only a successful game login closes with 1, so every other way out makes RunModal return
  // false.
  return window.ShowModal() == 1;
}

void PelMorLoginWnd::InitWindow() {
  // The executable's own icon serves as both the big and the small title icon, and OnFinalMessage
  // destroys it.
  icon_ = GetFileIcon(GetExePath().c_str());
  if (icon_ != nullptr) {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  // The return link of the web sign-in comes through a second launch.
  host_.BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
  // A missing tab or login button is allowed: each use checks for null.
  mainTab_ = dynamic_cast<DuiLib::CTabLayoutUI*>(m_pm.FindControl(L"maintab"));
  if (mainTab_ != nullptr) mainTab_->SelectItem(kSignInPage);
  loginButton_ = m_pm.FindControl(L"loginbtn");
  ShowLoginButton();
}

void PelMorLoginWnd::OnClick(DuiLib::TNotifyUI& msg) {
  // A notification without a sender gets an empty name and matches no button.
  const std::wstring name = msg.pSender != nullptr ? msg.pSender->GetName() : L"";
  if (name == L"closebtn") {
    Close(0);
  } else if (name == L"minbtn") {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"loginbtn") {
    OnLoginClick();
  } else if (name == L"startgamebtn") {
    OnStartGameClick();
  } else if (name == L"logoutbtn") {
    OnLogoutClick();
  }
}

LRESULT PelMorLoginWnd::HandleCustomMessage(UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  switch (uMsg) {
    case kPelMorLoginResultMessage:
      // When TakeResult yields no value, the message is ignored.
      if (const std::optional<bool> ok = PelMorSdkHelper::GetInstance().TakeResult(uMsg)) OnLoginResult(*ok);
      break;
    case kPelMorGameLoginResultMessage:
      // Success closes with 1 and failure with 0, so the game login's answer ends the window
      // either way.
      if (const std::optional<bool> ok = PelMorSdkHelper::GetInstance().TakeResult(uMsg)) Close(*ok ? 1 : 0);
      break;
    case kActivateMessage:
      // A minimized window is restored first, so a second launch brings it back into view.
      if (IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
      ShowWindow(true, true);
      break;
    case kCommandLineMessage:
      TakeCommandLines();
      break;
    default:
      // Any other message stays unhandled so the base class can process it.
      return 0;
  }
  bHandled = TRUE;
  return 0;
}

LRESULT PelMorLoginWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The system uses the low four bits of wParam, so they are masked off before the comparison;
  // only SC_CLOSE is intercepted.
  if ((wParam & 0xFFF0) != SC_CLOSE) return DuiLib::WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
  bHandled = TRUE;
  // Closing from the title bar ends the modal loop with 0, the same as the close button.
  Close(0);
  return 0;
}

void PelMorLoginWnd::OnFinalMessage(HWND hWnd) {
  DuiLib::WindowImplBase::OnFinalMessage(hWnd);
  if (icon_ != nullptr) DestroyIconHandle(icon_);
  // The object is gone after this line, so no member may be touched.
  delete this;
}

void PelMorLoginWnd::OnLoginClick() {
  // Repeated clicks are ignored while a sign-in is pending; only a logout clears the flag.
  if (loggingIn_) return;
  loggingIn_ = true;
  ShowLoginButton();
  // InitSdk replaces any earlier sign-in, whose answers the helper then only logs; true turns on
  // the SDK's log.
  PelMorSdkHelper::GetInstance().InitSdk(m_hWnd, true);
}

void PelMorLoginWnd::OnStartGameClick() {
  // One game login at a time: its answer closes the window either way.
  if (gameLoginRunning_) return;
  gameLoginRunning_ = true;
  PelMorSdkHelper::GetInstance().LoginGame(m_hWnd);
}

void PelMorLoginWnd::OnLogoutClick() {
  PelMorSdkHelper::GetInstance().Logout();
  // A game login of the signed-out player is answered to nobody from now on.
  gameLoginRunning_ = false;
  loggingIn_ = false;
  ShowLoginButton();
  if (mainTab_ != nullptr) mainTab_->SelectItem(kSignInPage);
}

void PelMorLoginWnd::OnLoginResult(bool signedIn) {
  // A failed sign-in closes with 0, and so does a success when there is no tab layout to show the
  // player page.
  if (!signedIn || mainTab_ == nullptr) {
    Close(0);
    return;
  }
  mainTab_->SelectItem(kPlayerPage);
  UpdateUserInfo();
}

void PelMorLoginWnd::ShowLoginButton() {
  if (loginButton_ == nullptr) return;
  // The button stays disabled and shows the pending text while a sign-in is under way.
  loginButton_->SetText(loggingIn_ ? L"Logging in" : L"Pelmor login");
  loginButton_->SetEnabled(!loggingIn_);
}

void PelMorLoginWnd::UpdateUserInfo() {
  const PelMorSdkHelper& sdk = PelMorSdkHelper::GetInstance();
  if (DuiLib::CControlUI* name = m_pm.FindControl(L"usernamelabel")) {
    // The SDK gives UTF-8 text, which is converted for the label.
    name->SetText((L"User Name: " + Utf8ToWide(sdk.userName())).c_str());
  }
  if (DuiLib::CControlUI* email = m_pm.FindControl(L"useremaillabel")) {
    email->SetText((L"User Email: " + Utf8ToWide(sdk.userEmail())).c_str());
  }
}

void PelMorLoginWnd::TakeCommandLines() {
  // The message only says that records wait; the records themselves come from the guard.
  for (const CommandRecord& record : host_.TakeCommandRecords()) {
    // The helper acts only on a command line whose first argument is a URL of the SDK's scheme.
    PelMorSdkHelper::GetInstance().HandleCommandLine(Utf8ToWide(CommandRecordText(record)));
  }
}

}  // namespace GAMELAUNCHER

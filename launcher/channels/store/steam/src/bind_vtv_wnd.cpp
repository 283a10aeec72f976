/*
 * A toolkit dialog where the player logs in or signs up for the account bound to Steam, or
 * upgrades to it. InitWindow caches the controls, and clicks reach Submit, SwitchMode or the close
 * handlers through the message map. Submit checks the fields locally, hashes the passwords with
 * Md5Hex and hands them to the owner, disabling the button until the owner calls ShowResult. A
 * success selects the second page and starts a one-second timer that counts down from three and
 * then closes. CloseWnd and OnCloseGame both stop that timer before Close.
 */
#include "channels/store/steam/bind_vtv_wnd.h"

#include <regex>
#include <utility>

#include "channels/store/steam/steam_settings.h"
#include "core/app/windows/language_text.h"
#include "support/shell/url_opening.h"
#include "support/system/device_id.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr UINT kCountdownMs = 1000;
constexpr int kCountdownSeconds = 3;
// The sign-up form is this much taller than the login form, and grows upwards by half of it.
constexpr int kSignUpExtraHeight = 40;

// A missing control reads as empty text, so Submit then fails the account check.
std::wstring ControlText(const DuiLib::CControlUI* control) { return control ? control->GetText() : L""; }

std::wstring WithArrow(const wchar_t* key) { return LanguageText(key) + L">"; }

}  // namespace

bool IsBindAccount(const std::string& account) {
  if (account.size() > kMaxBindAccountBytes) return false;
  static const std::regex kEmail(R"((\w+)(\.|\w)*@(\w+)(\.(\w+))+)", std::regex::ECMAScript);
  return std::regex_match(account, kEmail);
}

DUI_BEGIN_MESSAGE_MAP(BindVtvWnd, DuiLib::WindowImplBase)
DUI_ON_CLICK_CTRNAME(L"btn_userlogin", OnUserLogin)
DUI_ON_CLICK_CTRNAME(L"btn_changemodel", OnChangeModel)
DUI_ON_CLICK_CTRNAME(L"btn_loginfailed", OnLoginFailed)
DUI_ON_CLICK_CTRNAME(L"btn_closewnd", OnCloseWndClick)
DUI_ON_CLICK_CTRNAME(L"btn_closegame", OnCloseGame)
DUI_END_MESSAGE_MAP()

BindVtvWnd::BindVtvWnd(BindVtvWndOwner& owner, BindWindowMode mode, std::string officialWebUrl)
    : owner_(owner), upgradeMode_(mode == BindWindowMode::kUpgrade), officialWebUrl_(std::move(officialWebUrl)) {}

void BindVtvWnd::InitWindow() {
  account_ = m_pm.FindControl(L"edit_account");
  password_ = m_pm.FindControl(L"edit_password");
  passwordAgain_ = m_pm.FindControl(L"edit_passwordagain");
  errorLabel_ = m_pm.FindControl(L"label_errormsg");
  changeModelBtn_ = m_pm.FindControl(L"btn_changemodel");
  userLoginBtn_ = m_pm.FindControl(L"btn_userlogin");
  closeWndBtn_ = m_pm.FindControl(L"btn_closewnd");
  // Upgrade mode shows the sign-up form and hides the toggle, so the player cannot switch back to
  // login.
  if (upgradeMode_) {
    SwitchMode(false);
    if (changeModelBtn_) changeModelBtn_->SetVisible(false);
  } else if (changeModelBtn_) {
    changeModelBtn_->SetText(WithArrow(L"SIGN UP").c_str());
  }
}

void BindVtvWnd::SwitchMode(bool toLogin) {
  // With any of these controls missing nothing changes, loginMode_ included.
  if (!userLoginBtn_ || !changeModelBtn_ || !account_ || !password_ || !passwordAgain_) return;
  account_->SetText(L"");
  password_->SetText(L"");
  passwordAgain_->SetText(L"");
  SetErrorText(L"");
  userLoginBtn_->SetText(LanguageText(toLogin ? L"LOGIN" : L"SIGN UP").c_str());
  changeModelBtn_->SetText(WithArrow(toLogin ? L"SIGN UP" : L"LOGIN").c_str());
  passwordAgain_->SetVisible(!toLogin);
  RECT rect{};
  GetWindowRect(m_hWnd, &rect);
  // Going to login shrinks the window by 40 and moves its top down 20. Going to sign-up grows it
  // by 40 and moves its top up 20. Either way both edges move by 20, so the form keeps its centre.
  const int shift = toLogin ? kSignUpExtraHeight / 2 : -kSignUpExtraHeight / 2;
  const int grow = toLogin ? -kSignUpExtraHeight : kSignUpExtraHeight;
  SetWindowPos(m_hWnd, nullptr, rect.left, rect.top + shift, rect.right - rect.left, rect.bottom - rect.top + grow,
               SWP_NOZORDER | SWP_SHOWWINDOW);
  loginMode_ = toLogin;
}

void BindVtvWnd::Submit() {
  SetErrorText(L"");
  const std::string account = WideToUtf8(ControlText(account_));
  std::string password = WideToUtf8(ControlText(password_));
  if (!IsBindAccount(account)) {
    SetErrorText(L"Please enter a valid email address.");
    return;
  }
  // The length is counted in UTF-8 bytes of the password.
  if (password.size() < kMinBindPasswordBytes) {
    SetErrorText(L"Password must be at least 6 characters.");
    return;
  }
  std::string passwordAgain;
  // Only sign-up compares the repeated password; login sends an empty passwordAgain.
  if (!loginMode_) {
    passwordAgain = WideToUtf8(ControlText(passwordAgain_));
    if (passwordAgain != password) {
      SetErrorText(L"Two passwords do not match.");
      return;
    }
    // Both passwords are hashed only after the plain texts have been compared.
    passwordAgain = Md5Hex(passwordAgain);
  }
  password = Md5Hex(password);
  // Upgrade ignores loginMode_ and the repeated password.
  const bool sent = upgradeMode_ ? owner_.SendUpgrade(account, password)
                                 : owner_.SendBind(loginMode_, account, password, passwordAgain);
  // One request at a time: the button comes back with its result.
  if (sent && userLoginBtn_) userLoginBtn_->SetEnabled(false);
}

void BindVtvWnd::ShowResult(const BindResult& result) {
  DV_CHECK_THREAD(uiThread_, "BindVtvWnd");
  // The button is enabled again for any result, so a failure lets the player try again.
  if (userLoginBtn_) userLoginBtn_->SetEnabled(true);
  if (result.code != 0) {
    SetErrorText(Utf8ToWide(result.text));
    return;
  }
  if (auto* pages = static_cast<DuiLib::CTabLayoutUI*>(m_pm.FindControl(L"switch_showbindok"))) pages->SelectItem(1);
  closeCountdown_ = kCountdownSeconds;
  // timerRuns_ records whether SetTimer succeeded; without a timer the window stays until a button
  // closes it.
  timerRuns_ = SetTimer(m_hWnd, kCloseTimer, kCountdownMs, nullptr) != 0;
}

void BindVtvWnd::SetErrorText(const std::wstring& text) {
  if (!errorLabel_) return;
  errorLabel_->SetText(text.c_str());
  errorLabel_->SetToolTip(text.c_str());
}

LRESULT BindVtvWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // Only kCloseTimer's ticks are taken here; every other message goes to the base class.
  if (uMsg == WM_TIMER && wParam == kCloseTimer) {
    bHandled = TRUE;
    OnCloseTick();
    return 0;
  }
  return DuiLib::WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void BindVtvWnd::OnCloseTick() {
  // Starting from 3, the ticks show 2 and then 1, and the third tick closes, about three seconds
  // after success.
  closeCountdown_ -= 1;
  if (closeCountdown_ <= 0) {
    CloseWnd();
    return;
  }
  std::wstring text = LanguageText(L"Close (3s)");
  const std::wstring count = std::to_wstring(closeCountdown_);
  // Every '3' in the translated text becomes the count, and the search resumes after the inserted
  // digits: "Close (3s)" becomes "Close (2s)".
  for (size_t at = text.find(L'3'); at != std::wstring::npos; at = text.find(L'3', at + count.size())) {
    text.replace(at, 1, count);
  }
  if (closeWndBtn_) closeWndBtn_->SetText(text.c_str());
}

void BindVtvWnd::CloseWnd() {
  // A countdown of -1 marks the window as closing, so a second call, such as the button after the
  // timer, does nothing.
  if (closeCountdown_ < 0) return;
  closeCountdown_ = -1;
  if (timerRuns_) KillTimer(m_hWnd, kCloseTimer);
  timerRuns_ = false;
  Close(0);
}

void BindVtvWnd::OnUserLogin(DuiLib::TNotifyUI& /*msg*/) { Submit(); }

void BindVtvWnd::OnChangeModel(DuiLib::TNotifyUI& /*msg*/) { SwitchMode(!loginMode_); }

void BindVtvWnd::OnLoginFailed(DuiLib::TNotifyUI& /*msg*/) {
  // kVeltroveWebSite is used when no address was given.
  OpenWebAddress(officialWebUrl_.empty() ? std::string(kVeltroveWebSite) : officialWebUrl_);
}

void BindVtvWnd::OnCloseWndClick(DuiLib::TNotifyUI& /*msg*/) { CloseWnd(); }

void BindVtvWnd::OnCloseGame(DuiLib::TNotifyUI& /*msg*/) {
  // Unlike CloseWnd, this closes even when the window is already closing, then asks the owner to
  // end the game.
  closeCountdown_ = -1;
  if (timerRuns_) KillTimer(m_hWnd, kCloseTimer);
  timerRuns_ = false;
  Close(0);
  owner_.CloseGame();
}

}  // namespace GAMELAUNCHER

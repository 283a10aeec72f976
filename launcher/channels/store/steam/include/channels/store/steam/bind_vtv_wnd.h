// The modal window in which a Steam player binds the game account to a platform account: in bind
// mode a login form (e-mail, password) that switches to a sign-up form (password twice); in
// upgrade mode the sign-up form alone. It checks the form, hashes the passwords, hands them to its
// owner, shows the errors that come back, and on success shows its success page and closes after
// a three-second countdown. The login button stays disabled while a request is in flight.
//
// Threads: UI thread (checked in debug builds); results reach it through its owner on that thread.
#pragma once

#include <string>

#include "UIlib.h"
#include "channels/store/steam/account_bind_replies.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

// What the window asks of the binding it belongs to. The passwords are MD5 hex already.
class BindVtvWndOwner {
 public:
  virtual ~BindVtvWndOwner() = default;
  // False when the request could not be sent.
  virtual bool SendBind(bool isLogin, const std::string& account, const std::string& password,
                        const std::string& passwordAgain) = 0;
  virtual bool SendUpgrade(const std::string& account, const std::string& password) = 0;
  // The player closed the window to end the game.
  virtual void CloseGame() = 0;
};

// The check of the e-mail field: a word, words or dots, "@", a word, then one or more dot-words;
// an account longer than any e-mail address fails without the pattern.
bool IsBindAccount(const std::string& account);

class BindVtvWnd : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;

  BindVtvWnd(BindVtvWndOwner& owner, BindWindowMode mode, std::string officialWebUrl);

  // A request's result: the error text, or the success page and its countdown.
  void ShowResult(const BindResult& result);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"AccountBindVTVClass"; }
  std::wstring GetSkinFile() override { return L"XML_ACCOUNTBINDVTV"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void SwitchMode(bool toLogin);
  void Submit();
  void SetErrorText(const std::wstring& text);
  void OnCloseTick();
  void CloseWnd();

  void OnUserLogin(DuiLib::TNotifyUI& msg);
  void OnChangeModel(DuiLib::TNotifyUI& msg);
  void OnLoginFailed(DuiLib::TNotifyUI& msg);
  void OnCloseWndClick(DuiLib::TNotifyUI& msg);
  void OnCloseGame(DuiLib::TNotifyUI& msg);

  BindVtvWndOwner& owner_;
  const bool upgradeMode_;
  const std::string officialWebUrl_;
  bool loginMode_ = true;
  bool timerRuns_ = false;
  int closeCountdown_ = 0;  // -1 once the window is closing
  DuiLib::CControlUI* account_ = nullptr;
  DuiLib::CControlUI* password_ = nullptr;
  DuiLib::CControlUI* passwordAgain_ = nullptr;
  DuiLib::CControlUI* errorLabel_ = nullptr;
  DuiLib::CControlUI* changeModelBtn_ = nullptr;
  DuiLib::CControlUI* userLoginBtn_ = nullptr;
  DuiLib::CControlUI* closeWndBtn_ = nullptr;

  const ThreadAffinity uiThread_;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER

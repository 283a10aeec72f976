// The binding window in this process, on the repository's skin, driven as a person does: the
// form's checks and hashing, one request at a time, the error text, the success page's countdown,
// and the two layouts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/store/steam/bind_vtv_wnd.h"
#include "duilib/inspect.h"
#include "kit/message_pump.h"
#include "kit/skinned_installation.h"
#include "support/system/device_id.h"

namespace GAMELAUNCHER {
namespace {

using DuiLib::Inspect::Click;
using DuiLib::Inspect::ReadControl;
using DuiLib::Inspect::TypeText;

// One record per request the window hands its owner. upgrade tells SendUpgrade from SendBind, and
// passwordAgain stays empty for a login or an upgrade.
struct SentForm {
  bool upgrade = false;
  bool isLogin = false;
  std::string account;
  std::string password;
  std::string passwordAgain;
};

// Stands in for the network side. Each send returns true so the window treats the request as
// started, and sent and closeGames let the tests see exactly what reached the owner.
class RecordingBindOwner : public BindVtvWndOwner {
 public:
  bool SendBind(bool isLogin, const std::string& account, const std::string& password,
                const std::string& passwordAgain) override {
    sent.push_back({false, isLogin, account, password, passwordAgain});
    return true;
  }
  bool SendUpgrade(const std::string& account, const std::string& password) override {
    sent.push_back({true, false, account, password, ""});
    return true;
  }
  void CloseGame() override { ++closeGames; }

  std::vector<SentForm> sent;
  int closeGames = 0;
};

class BindVtvWndTest : public testing::Test {
 protected:
  // The window is destroyed only if it still exists, because the success and close-game tests let
  // the window close itself first.
  ~BindVtvWndTest() override {
    if (window && IsWindow(hwnd)) DestroyWindow(hwnd);
  }

  // Opens a 420 by 320 popup at 100,100, and the sign-up test measures its size changes against
  // that rectangle.
  void Open(BindWindowMode mode) {
    window = std::make_unique<BindVtvWnd>(owner, mode, "https://help.example/");
    hwnd = window->Create(nullptr, L"BindVtvWnd", WS_POPUPWINDOW | WS_VISIBLE, WS_EX_LEFT, 100, 100, 420, 320);
    ASSERT_NE(hwnd, nullptr);
  }
  // A missing control reads as "<missing>", so the comparison fails instead of dereferencing an
  // empty result.
  std::wstring Text(const wchar_t* control) const {
    const auto state = ReadControl(hwnd, control);
    return state ? state->text : L"<missing>";
  }
  // The repeat field is typed only when a value is given, which leaves it alone for the login
  // form.
  void Fill(const wchar_t* account, const wchar_t* password, const wchar_t* again = nullptr) {
    ASSERT_TRUE(TypeText(hwnd, L"edit_account", account));
    ASSERT_TRUE(TypeText(hwnd, L"edit_password", password));
    if (again) {
      ASSERT_TRUE(TypeText(hwnd, L"edit_passwordagain", again));
    }
  }
  RECT Rect() const {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
  }

  // place is declared first, so the skin is installed before any window is created and is torn
  // down after the window member.
  kit::SkinnedInstallation place;
  RecordingBindOwner owner;
  std::unique_ptr<BindVtvWnd> window;
  HWND hwnd = nullptr;
};

// The address is 241 or 242 bytes before a 13-byte "@mail.example", so 254 bytes is the longest
// accepted and 255 is refused. The megabyte case shows the length limit is applied before the
// pattern runs over the text.
TEST(BindAccountCheck, TakesAnEmailAddressOfReasonableLength) {
  const std::string longLocal(250, 'a');
  struct Case {
    const char* name;
    std::string account;
    bool ok;
  } cases[] = {
      {"word.word@word.word", "first.last@mail.example", true},
      {"several dots after the at sign", "a@b.c.d", true},
      {"no dot after the at sign", "player@localhost", false},
      {"a leading blank", " player@mail.example", false},
      {"empty", "", false},
      {"254 bytes", longLocal.substr(0, 241) + "@mail.example", true},
      {"255 bytes, refused before the pattern", longLocal.substr(0, 242) + "@mail.example", false},
      {"a megabyte of word characters", std::string(1 << 20, 'a') + "@x.y", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBindAccount(c.account), c.ok) << c.name;
}

// The address is checked before the password length, and each error appears both as the label's
// text and as its tooltip. Only a passing form sends, and it sends the password as Md5Hex, an
// empty repeat and a cleared error.
TEST_F(BindVtvWndTest, TheFormIsCheckedInOrderAndNothingIsSentUntilItPasses) {
  Open(BindWindowMode::kBind);
  struct Case {
    const char* name;
    const wchar_t* account;
    const wchar_t* password;
    const wchar_t* error;
  } cases[] = {
      {"a bad address comes first", L"player@localhost", L"12345", L"Please enter a valid email address."},
      {"five bytes", L"player@mail.example", L"12345", L"Password must be at least 6 characters."},
  };
  for (const Case& c : cases) {
    Fill(c.account, c.password);
    ASSERT_TRUE(Click(hwnd, L"btn_userlogin")) << c.name;
    EXPECT_EQ(Text(L"label_errormsg"), c.error) << c.name;
    EXPECT_EQ(ReadControl(hwnd, L"label_errormsg")->toolTip, c.error) << c.name;
  }
  EXPECT_TRUE(owner.sent.empty());

  Fill(L"player@mail.example", L"123456");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  ASSERT_EQ(owner.sent.size(), 1u);
  EXPECT_TRUE(owner.sent[0].isLogin);
  EXPECT_EQ(owner.sent[0].account, "player@mail.example");
  EXPECT_EQ(owner.sent[0].password, Md5Hex("123456"));
  EXPECT_EQ(owner.sent[0].passwordAgain, "");
  EXPECT_EQ(Text(L"label_errormsg"), L"");
}

// While a request is pending the button does not take a click. An error result from ShowResult
// shows its text and frees the button for the next try.
TEST_F(BindVtvWndTest, OneRequestAtATime) {
  Open(BindWindowMode::kBind);
  Fill(L"player@mail.example", L"secret-pw");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  EXPECT_FALSE(Click(hwnd, L"btn_userlogin")) << "the button takes a second click while the first is sent";
  EXPECT_EQ(owner.sent.size(), 1u);

  window->ShowResult({6, "request error!"});
  EXPECT_EQ(Text(L"label_errormsg"), L"request error!");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  EXPECT_EQ(owner.sent.size(), 2u);
}

// Switching to sign-up moves the top up 20 pixels and adds 40 to the height, so the bottom also
// moves down 20. The repeat must match, and both passwords are sent hashed. Switching back
// restores the rectangle and clears the account field and the error.
TEST_F(BindVtvWndTest, SigningUpNeedsThePasswordTwiceAndSendsBothHashed) {
  Open(BindWindowMode::kBind);
  const RECT login = Rect();
  ASSERT_TRUE(Click(hwnd, L"btn_changemodel"));
  const RECT signUp = Rect();
  EXPECT_EQ(signUp.top, login.top - 20);
  EXPECT_EQ(signUp.bottom - signUp.top, login.bottom - login.top + 40);
  EXPECT_EQ(Text(L"btn_userlogin"), L"SIGN UP");
  EXPECT_EQ(Text(L"btn_changemodel"), L"LOGIN>");

  Fill(L"player@mail.example", L"secret-pw", L"secret-pX");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  EXPECT_EQ(Text(L"label_errormsg"), L"Two passwords do not match.");
  Fill(L"player@mail.example", L"secret-pw", L"secret-pw");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  ASSERT_EQ(owner.sent.size(), 1u);
  EXPECT_FALSE(owner.sent[0].isLogin);
  EXPECT_EQ(owner.sent[0].passwordAgain, Md5Hex("secret-pw"));

  // The refusal answers the pending request before the test switches back to the login layout.
  window->ShowResult({5, "taken"});
  ASSERT_TRUE(Click(hwnd, L"btn_changemodel"));
  const RECT back = Rect();
  EXPECT_EQ(back.top, login.top);
  EXPECT_EQ(back.bottom, login.bottom);
  EXPECT_EQ(Text(L"edit_account"), L"");
  EXPECT_EQ(Text(L"label_errormsg"), L"");
}

// Upgrade mode hides the mode switch, shows the repeat field and sends through SendUpgrade with
// the hashed password.
TEST_F(BindVtvWndTest, UpgradeModeHasOnlyTheSignUpForm) {
  Open(BindWindowMode::kUpgrade);
  EXPECT_FALSE(ReadControl(hwnd, L"btn_changemodel")->visible);
  EXPECT_TRUE(ReadControl(hwnd, L"edit_passwordagain")->visible);
  Fill(L"player@mail.example", L"secret-pw", L"secret-pw");
  ASSERT_TRUE(Click(hwnd, L"btn_userlogin"));
  ASSERT_EQ(owner.sent.size(), 1u);
  EXPECT_TRUE(owner.sent[0].upgrade);
  EXPECT_EQ(owner.sent[0].password, Md5Hex("secret-pw"));
}

// A success result selects page 1 of the switch. The close button then counts "Close (2s)" and
// "Close (1s)", and the window closes itself. PumpUntil runs the message loop so the timer can
// fire.
TEST_F(BindVtvWndTest, SuccessCountsDownAndClosesOnce) {
  Open(BindWindowMode::kBind);
  window->ShowResult({0, "u-9"});
  EXPECT_EQ(ReadControl(hwnd, L"switch_showbindok")->curSel, 1);
  EXPECT_TRUE(kit::PumpUntil([&] { return Text(L"btn_closewnd") == L"Close (2s)"; }));
  EXPECT_TRUE(kit::PumpUntil([&] { return Text(L"btn_closewnd") == L"Close (1s)"; }));
  EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindow(hwnd); }));
}

// The owner's CloseGame runs exactly once, and then the window goes away on its own.
TEST_F(BindVtvWndTest, ClosingTheGameClosesTheWindowFirst) {
  Open(BindWindowMode::kBind);
  ASSERT_TRUE(Click(hwnd, L"btn_closegame"));
  EXPECT_EQ(owner.closeGames, 1);
  EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindow(hwnd); }));
}

}  // namespace
}  // namespace GAMELAUNCHER

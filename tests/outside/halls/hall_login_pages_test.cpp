// The kit's scripts of the browser-window stand-in for the halls' login pages, run by the library
// loaded for real and driven as the 2144 and XinYou173 channels drive it: the login callback gets
// what the page delivers before the window or page call returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/browser/browser_wnd_interface.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

using GAMELAUNCHER::IBrowserWnd;

// What the login callback got, one entry per call: the code, the text and the record's user id and
// login time.
struct PageLogin {
  int code;
  std::string message;
  std::string userId;
  std::string loginTime;
  bool operator==(const PageLogin& other) const {
    return code == other.code && message == other.message && userId == other.userId && loginTime == other.loginTime;
  }
};

void PrintTo(const PageLogin& login, std::ostream* out) {
  *out << login.code << " \"" << login.message << "\" " << login.userId << " " << login.loginTime;
}

// The 2144 channel's road: a login window with the login callback only.
void OpenAs2144(IBrowserWnd& wnd) { wnd.OpenLoginWnd("https://hall.example/login?token=T", ""); }
// The XinYou173 channel's road: a login page, with an empty close callback.
void OpenAsXinYou173(IBrowserWnd& wnd) {
  wnd.SetCloseCallback(nullptr);
  wnd.OpenLoginPage("https://hall.example/page");
}

TEST(HallLoginPageScripts, TheLoginCallbackGetsThePagesResultBeforeTheCallReturns) {
  struct Case {
    const char* name;
    std::string script;
    void (*open)(IBrowserWnd& wnd);
    std::vector<PageLogin> expected;
  } cases[] = {
      {"2144 login",
       kit::LoginWndScript({{"user_id", "u-42"}, {"login_time", "1700000000"}}),
       OpenAs2144,
       {{0, "", "u-42", "1700000000"}}},
      {"2144 window closed", kit::ClosedLoginScript(), OpenAs2144, {{1, "", "", ""}}},
      {"XinYou173 login", kit::LoginPageScript("uid=42&sid=7"), OpenAsXinYou173, {{200, "uid=42&sid=7", "", ""}}},
      {"XinYou173 page closed", kit::ClosedLoginScript(), OpenAsXinYou173, {{1, "", "", ""}}},
  };
  kit::TempWorld world;
  int placed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A library of its own per case: it keeps its object, made from its script, while loaded.
    const std::string library = kit::PlaceBrowserWnd(world.Path("app" + std::to_string(++placed)), c.script);
    HMODULE module =
        LoadLibraryExW(std::filesystem::path(library).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module, nullptr);
    auto getInstance = reinterpret_cast<GAMELAUNCHER::GetBrowserWndInstanceFn>(
        GetProcAddress(module, GAMELAUNCHER::kGetBrowserWndInstance));
    ASSERT_NE(getInstance, nullptr);
    IBrowserWnd* wnd = getInstance();
    ASSERT_NE(wnd, nullptr);
    std::vector<PageLogin> got;
    wnd->SetLoginCallback([&](const int& code, const std::string& message, const QLKITDLL::tagPFUserInfo& user) {
      got.push_back({code, message, user.user_id, user.login_time});
      return true;
    });
    c.open(*wnd);
    EXPECT_EQ(got, c.expected);
    wnd->SetLoginCallback(nullptr);
    FreeLibrary(module);
  }
}

}  // namespace

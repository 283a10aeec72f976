// The Swjoy login window in this process, on the repository's skins, played by a person: the
// redirect's code handed over, the close button, the title bar's close, the page window's place,
// the pages it shows and the log of each completed document.
#include "channels/halls/swjoy/swjoy_web_login.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/skinned_installation.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "swjoy_login_play.h"

namespace GAMELAUNCHER {
namespace {

using swjoy_test::SwjoyLoginPlay;

// Every redirect in the cases below starts with this exact prefix, because the window takes a code
// only from an address that begins with it.
constexpr wchar_t kSwjoyRedirectPrefix[] = L"https://passport.swjoy.com/oauth2/5686/?code=";

// One call of the login callback, kept so it can be checked after OpenLoginWnd has returned; ret
// starts at -1 so that an unset record never matches the 0 or 1 the tests expect.
struct LoginCall {
  int ret = -1;
  std::string action;
  std::string userId;
  std::string pf;
};

class SwjoyLoginWindow : public testing::Test {
 protected:
  // The window's log goes to a file in this test's world so LogLinesWith can read it back; the
  // destructor's InitLog(true, false, nullptr) stops that logging before the world goes away.
  SwjoyLoginWindow() : logPath(place.world.Path("login.log")) { InitLog(true, true, Utf8ToWide(logPath).c_str()); }
  ~SwjoyLoginWindow() override { InitLog(true, false, nullptr); }

  // Opens the login on the page and returns once it has closed.
  void OpenLogin(const std::wstring& page = L"https://passport.swjoy.com/oauth2/authorize?x=1") {
    // OpenLoginWnd runs the window until it closes, so any callback has already fired when it
    // returns; the person's acts come from a SwjoyLoginPlay made beforehand on this thread.
    webLogin.OpenLoginWnd(page, [this](const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& user) {
      calls.push_back({ret, action, user.user_id, user.pf});
      return true;
    });
  }

  // The log lines that hold the text.
  std::vector<std::string> LogLinesWith(const std::string& text) const {
    std::string log = kit::ReadFile(logPath);
    // Any NUL bytes in the file are dropped before searching, so text that they split still
    // matches.
    log.erase(std::remove(log.begin(), log.end(), '\0'), log.end());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find('\n', start);
      // A last line without a newline still counts; start then moves past log.size() and the loop
      // ends.
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(start, end - start);
      if (line.find(text) != std::string::npos) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }

  kit::SkinnedInstallation place;
  std::string logPath;
  GameHallSwjoyWebLogin webLogin;
  std::vector<LoginCall> calls;
};

TEST_F(SwjoyLoginWindow, TheRedirectHandsOverItsCodeAndCloses) {
  struct Case {
    const char* name;
    std::vector<std::wstring> pages;
    std::string code;
  } cases[] = {
      {"a code and more", {std::wstring(kSwjoyRedirectPrefix) + L"abc&state=x"}, "abc"},
      {"a code alone", {std::wstring(kSwjoyRedirectPrefix) + L"abc"}, "abc"},
      {"after other pages",
       {L"https://passport.swjoy.com/oauth2/authorize?x=1",
        L"https://passport.swjoy.com/login?next=" + std::wstring(kSwjoyRedirectPrefix) + L"zzz",
        std::wstring(kSwjoyRedirectPrefix) + L"c0de"},
       "c0de"},
      {"an empty code", {std::wstring(kSwjoyRedirectPrefix) + L"&state=x"}, ""},
  };
  // Each case gets its own login object and record list, so one case's closed window or calls
  // cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHallSwjoyWebLogin fresh;
    std::vector<LoginCall> heard;
    // With kLandOn the page completes each address in order; in the third case the first page is
    // the login and the second holds the redirect only inside its query, so only the last one
    // yields a code.
    SwjoyLoginPlay play(SwjoyLoginPlay::Act::kLandOn, c.pages);
    fresh.OpenLoginWnd(L"https://passport.swjoy.com/oauth2/authorize?x=1",
                       [&heard](const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& user) {
                         heard.push_back({ret, action, user.user_id, user.pf});
                         return true;
                       });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ret, 0);
    EXPECT_EQ(heard[0].action, "close");
    // The code arrives in the record's user_id; an empty code is still handed over with ret 0,
    // unlike the close button's ret 1 in a later test.
    EXPECT_EQ(heard[0].userId, c.code);
    EXPECT_EQ(heard[0].pf, "") << "a fresh record beside the code";
    EXPECT_FALSE(IsWindow(play.frame()));
    EXPECT_FALSE(IsWindow(play.page())) << "the page window closes with its frame";
  }
}

TEST_F(SwjoyLoginWindow, ThePageWindowShowsThePageOverItsPlaceInTheFrame) {
  SwjoyLoginPlay play(SwjoyLoginPlay::Act::kTitleBarClose);
  OpenLogin(L"https://passport.swjoy.com/oauth2/authorize?redirectUri=x");
  EXPECT_EQ(play.pageUrl(), L"https://passport.swjoy.com/oauth2/authorize?redirectUri=x");
  // The frame is 1600 by 700 and the page window sits 651 right and 210 down from the frame's
  // corner, sized 761 by 444.
  EXPECT_EQ(play.frameRect().right - play.frameRect().left, 1600);
  EXPECT_EQ(play.frameRect().bottom - play.frameRect().top, 700);
  EXPECT_EQ(play.pageRect().left, play.frameRect().left + 651);
  EXPECT_EQ(play.pageRect().top, play.frameRect().top + 210);
  EXPECT_EQ(play.pageRect().right - play.pageRect().left, 761);
  EXPECT_EQ(play.pageRect().bottom - play.pageRect().top, 444);
}

TEST_F(SwjoyLoginWindow, AnAddressThatIsNoWebPageIsNotShown) {
  for (const wchar_t* page : {L"file:///etc/passwd", L"javascript:alert(1)", L"?redirectUri=https%3A%2F%2Fx"}) {
    SCOPED_TRACE(testing::Message() << page);
    GameHallSwjoyWebLogin fresh;
    SwjoyLoginPlay play(SwjoyLoginPlay::Act::kTitleBarClose);
    // None of these is a web address, so the browser control is never sent to it and pageUrl stays
    // empty; no callback is given because the title bar's close calls none.
    fresh.OpenLoginWnd(page, nullptr);
    EXPECT_EQ(play.pageUrl(), L"");
  }
}

TEST_F(SwjoyLoginWindow, TheCloseButtonRefusesWithAnEmptyRecordAndTheTitleBarCloseSaysNothing) {
  {
    SwjoyLoginPlay play(SwjoyLoginPlay::Act::kCloseButton);
    OpenLogin();
    EXPECT_FALSE(IsWindow(play.frame()));
  }
  // Checked after the play's scope has ended, so its timer has already been stopped.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ret, 1);
  EXPECT_EQ(calls[0].action, "close");
  EXPECT_EQ(calls[0].userId, "");

  GameHallSwjoyWebLogin fresh;
  bool heard = false;
  SwjoyLoginPlay play(SwjoyLoginPlay::Act::kTitleBarClose);
  fresh.OpenLoginWnd(L"https://passport.swjoy.com/",
                     [&heard](const int&, const std::string&, const QLKITDLL::tagPFUserInfo&) { return heard = true; });
  EXPECT_FALSE(heard);
  EXPECT_FALSE(IsWindow(play.frame()));
}

TEST_F(SwjoyLoginWindow, EachCompletedDocumentIsLoggedWithoutItsCode) {
  SwjoyLoginPlay play(SwjoyLoginPlay::Act::kLandOn, {L"https://passport.swjoy.com/oauth2/authorize?x=1",
                                                     std::wstring(kSwjoyRedirectPrefix) + L"SECRET-CODE-9&state=x"});
  OpenLogin();
  // Two documents complete, so there are two lines; every query value is replaced by *** while its
  // key stays, so the code never reaches the log.
  const std::vector<std::string> lines = LogLinesWith("[swgame hall DocumentComplete] from web login(");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("from web login(https://passport.swjoy.com/oauth2/authorize?x=***) "), std::string::npos);
  EXPECT_NE(lines[1].find("from web login(https://passport.swjoy.com/oauth2/5686/?code=***&state=***) "),
            std::string::npos);
  EXPECT_TRUE(LogLinesWith("SECRET-CODE-9").empty());
}

// The code travels inside the window, never as a pointer in a message another program could send.
TEST_F(SwjoyLoginWindow, ACodeMessageFromElsewhereHandsOverNothing) {
  // The frame first gets the foreign message and then the system close; since the code is taken
  // only from inside the window, no callback fires and the window still closes.
  SwjoyLoginPlay play(SwjoyLoginPlay::Act::kForeignCodeMessage);
  OpenLogin();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(IsWindow(play.frame()));
}

}  // namespace
}  // namespace GAMELAUNCHER

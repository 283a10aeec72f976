// The IE login window pair run modally as a hall runs it, on the repository's skins: a person's
// steps (pages the browser control completes, clicks, moves) are played from a timer inside the
// modal loop, and the hall's callback records what it got.
#include "channels/shared/web_login/ie_login_wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/shared/web_login/url_params.h"
#include "kit/skinned_installation.h"
#include "kit/timer_steps.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// The frame and the page window are both registered under this class, which is how the test finds
// them.
constexpr wchar_t kTestLoginClass[] = L"TestHallLoginWnd";
// The finder takes a code only from addresses that begin with this prefix.
constexpr char kLandingPrefix[] = "https://landing.example/done";

struct LoginCall {
  int ret;
  std::string action;
  std::string userId;
};

// The two windows of the class: the frame first, the page window after it.
std::vector<HWND> LoginWindows() { return Inspect::WindowsOfClass(kTestLoginClass); }

// Null until both windows exist and the page window is visible. Each step checks it first, so a
// step does nothing and reports false while the page is not up.
HWND PageWnd() {
  const std::vector<HWND> windows = LoginWindows();
  return windows.size() == 2 && IsWindowVisible(windows[1]) ? windows[1] : nullptr;
}

// Makes the page's browser control report a completed document at url, which is what offers that
// address to the finder.
std::function<bool()> Complete(const std::wstring& url) {
  return [url] { return PageWnd() != nullptr && Inspect::FireDocumentComplete(PageWnd(), L"ActiveXIE", url.c_str()); };
}

// Clicks a button on the frame, the first window of the class, but only once the page window is
// up.
std::function<bool()> ClickFrame(const wchar_t* button) {
  return [button] { return PageWnd() != nullptr && Inspect::Click(LoginWindows()[0], button); };
}

class IeLoginWndTest : public testing::Test {
 protected:
  // Runs the login on the page with the person's steps; the callback's calls.
  std::vector<LoginCall> RunLogin(std::vector<std::function<bool()>> steps) {
    // The person's steps run from a timer inside RunModal's modal loop, since RunModal does not
    // return until the login ends.
    kit::TimerSteps person(std::move(steps));
    std::vector<LoginCall> calls;
    // Records every address it is asked about. The rfind at position 0 is a prefix test, so an
    // address that only contains the landing address, for example in a query parameter, gets no
    // code.
    auto finder = [this](const std::string& address) -> std::optional<std::string> {
      offered.push_back(address);
      if (address.rfind(kLandingPrefix, 0) != 0) return std::nullopt;
      return GetParamValue(QueryOf(address), "code");
    };
    // The callback records the result, the action and the user id it gets, and returns true.
    IeLoginWnd::RunModal(std::make_unique<IeLoginWnd>(kTestLoginClass, finder), L"Login title",
                         L"https://login.example/page",
                         [&](const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& info) {
                           calls.push_back({ret, action, info.user_id});
                           return true;
                         });
    // Both checks run after the modal loop has returned: every step must have been played, and no
    // login window may remain.
    EXPECT_TRUE(person.done()) << "the login ended before the person's last step";
    EXPECT_TRUE(LoginWindows().empty()) << "a login window outlived the login";
    return calls;
  }

  kit::SkinnedInstallation place;
  std::vector<std::string> offered;  // the addresses the finder was asked about
};

// The code is found among other parameters, on its own, and even when it is empty. An empty code
// still ends the login with result 0 and an empty user id.
TEST_F(IeLoginWndTest, ALandingWithACodeEndsTheLoginWithTheCode) {
  struct Case {
    const wchar_t* landing;
    const char* userId;
  } cases[] = {
      {L"https://landing.example/done?code=abc&state=1", "abc"},
      {L"https://landing.example/done?code=abc", "abc"},
      {L"https://landing.example/done?a=1&code=", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.landing);
    const std::vector<LoginCall> calls = RunLogin({Complete(L"https://login.example/page"), Complete(c.landing)});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ret, 0);
    EXPECT_EQ(calls[0].action, "close");
    EXPECT_EQ(calls[0].userId, c.userId);
  }
}

// Neither page yields a code, so the login stays open until the frame's close button gives result
// 1 with action "close" and no user id.
TEST_F(IeLoginWndTest, PagesWithoutACodeLeaveTheLoginOpenUntilThePersonCloses) {
  const std::vector<LoginCall> calls =
      RunLogin({Complete(L"https://landing.example/done?x=1"),
                Complete(L"https://other.example/?r=https://landing.example/done?code=z"), ClickFrame(L"closeBtn")});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ret, 1);
  EXPECT_EQ(calls[0].action, "close");
  EXPECT_EQ(calls[0].userId, "");
  // Only the two completed pages were offered, in order; the close click offers nothing.
  EXPECT_EQ(offered, (std::vector<std::string>{"https://landing.example/done?x=1",
                                               "https://other.example/?r=https://landing.example/done?code=z"}));
}

// A system close posted to the frame ends the modal loop without calling the callback at all.
TEST_F(IeLoginWndTest, TheSystemCloseEndsTheLoginWithoutACall) {
  const std::vector<LoginCall> calls = RunLogin(
      {[] { return PageWnd() != nullptr && PostMessageW(LoginWindows()[0], WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE; }});
  EXPECT_TRUE(calls.empty());
}

TEST_F(IeLoginWndTest, ThePageShowsTheLoginPageAndFollowsTheFrame) {
  std::map<std::string, std::wstring> seen;
  RECT frame{};
  RECT page{};
  // The first step reads the browser's address and creation mode and the frame's title, then moves
  // and resizes the frame. The second step reads both rectangles after the move and then closes
  // the frame.
  const std::vector<LoginCall> calls = RunLogin({
      [&] {
        if (PageWnd() == nullptr) return false;
        const std::optional<Inspect::ControlState> browser = Inspect::ReadControl(PageWnd(), L"ActiveXIE");
        seen["url"] = browser ? browser->url : L"<no browser>";
        seen["delay"] = browser && browser->delayCreate ? L"delayed" : L"at once";
        wchar_t text[64] = {};
        GetWindowTextW(LoginWindows()[0], text, 64);
        seen["frame text"] = text;
        return MoveWindow(LoginWindows()[0], 40, 30, 1600, 700, TRUE) != FALSE;
      },
      [&] {
        GetWindowRect(LoginWindows()[0], &frame);
        GetWindowRect(PageWnd(), &page);
        return PostMessageW(LoginWindows()[0], WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
      },
  });
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(seen["url"], L"https://login.example/page");
  EXPECT_EQ(seen["delay"], L"at once");
  EXPECT_EQ(seen["frame text"], kIeLoginFrameText);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
  // The page window must follow the frame, keeping fixed offsets and a fixed size after the move.
  EXPECT_EQ(page.left, frame.left + 651);
  EXPECT_EQ(page.top, frame.top + 210);
  EXPECT_EQ(page.right - page.left, 761);
  EXPECT_EQ(page.bottom - page.top, 444);
}

}  // namespace
}  // namespace GAMELAUNCHER

// The pay page window: its page in the browser control, topmost without an owner, one window per
// request, web addresses only, and its close button.
#include "channels/shared/windows/ie_pay_wnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UIlib.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"
#include "kit/skinned_installation.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// The pay windows are found by this class, and each ShowPayWnd call is expected to add one window
// of it.
constexpr wchar_t kPayWndClass[] = L"ChannelIEBrowserWndClass";

// Reads the page from the browser control through the skin inspector. The marker text tells a
// missing browser control apart from an empty page.
std::wstring PayPageOf(HWND hwnd) {
  const std::optional<Inspect::ControlState> browser = Inspect::ReadControl(hwnd, L"ActiveXIE");
  return browser ? browser->url : L"<no browser>";
}

// Two requests are expected to make two separate windows. The test expects the inspector to list
// them in the order they were made, each with its own address, query included.
TEST(ChannelIEBrowserWnd, EachRequestIsAWindowWithItsPage) {
  kit::SkinnedInstallation place;
  (new ChannelIEBrowserWnd)->ShowPayWnd(nullptr, L"https://pay.example/a?x=1");
  (new ChannelIEBrowserWnd)->ShowPayWnd(nullptr, L"http://pay.example/b");
  const std::vector<HWND> windows = Inspect::WindowsOfClass(kPayWndClass);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(PayPageOf(windows[0]), L"https://pay.example/a?x=1");
  EXPECT_EQ(PayPageOf(windows[1]), L"http://pay.example/b");
  for (HWND hwnd : windows) {
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // With a null owner the window is expected to be topmost.
    EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "no game window to stay above";
    // Clicking close is expected to end each window. Closing goes through the message queue, so
    // the pump below waits until no window of the class is left.
    ASSERT_TRUE(Inspect::Click(hwnd, L"closebtn"));
  }
  EXPECT_TRUE(kit::PumpUntil([] { return Inspect::WindowsOfClass(kPayWndClass).empty(); }));
}

TEST(ChannelIEBrowserWnd, AnAddressThatIsNoWebPageLeavesTheWindowEmpty) {
  // Each of these still makes a window, but its browser gets no page. This covers another scheme,
  // a script address, a local path and a web scheme with nothing after it.
  const wchar_t* addresses[] = {L"file:///etc/passwd", L"javascript:alert(1)", L"C:\\pay.html", L"https://"};
  for (const wchar_t* address : addresses) {
    SCOPED_TRACE(testing::Message() << address);
    kit::SkinnedInstallation place;
    (new ChannelIEBrowserWnd)->ShowPayWnd(nullptr, address);
    const HWND hwnd = Inspect::FirstWindowOfClass(kPayWndClass);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(PayPageOf(hwnd), L"");
    // Each case destroys its window so that the next case's FirstWindowOfClass finds the new one.
    DestroyWindow(hwnd);
  }
}

// Given an owner, the pay window is expected to be owned by it and not topmost.
TEST(ChannelIEBrowserWnd, AnOwnedWindowIsNotTopmost) {
  kit::SkinnedInstallation place;
  HWND owner = kit::CreatePlainWindow(WS_POPUP, 0, 0, 100, 100);
  ASSERT_NE(owner, nullptr);
  (new ChannelIEBrowserWnd)->ShowPayWnd(owner, L"https://pay.example/");
  const HWND hwnd = Inspect::FirstWindowOfClass(kPayWndClass);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
  DestroyWindow(hwnd);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace GAMELAUNCHER

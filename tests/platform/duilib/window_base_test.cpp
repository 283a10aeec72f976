// The skinned window base: creation from the skin, the order of its hooks, default clicks, system
// commands, custom messages and timers, centring.
#include <gtest/gtest.h>

#include "duilib_test_support.h"
#include "kit/message_pump.h"

namespace {

using namespace duilib_test;
using kit::PumpUntil;
namespace Inspect = DuiLib::Inspect;

// Four 30-wide buttons side by side; minbtn, maxbtn and closebtn are the names the default click
// handling acts on, while "other" shows that a click on any other control changes nothing.
const char* const kButtonsSkin =
    "<HorizontalLayout name=\"root\">"
    "  <Button name=\"minbtn\" width=\"30\"/>"
    "  <Button name=\"maxbtn\" width=\"30\"/>"
    "  <Button name=\"closebtn\" width=\"30\"/>"
    "  <Button name=\"other\" width=\"30\"/>"
    "</HorizontalLayout>";

// Each test registers the skin under XML_BUTTONS first; its "300,200" is the size a window created
// without one takes, as the first test checks.
class WindowBase : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_BUTTONS", Skin(kButtonsSkin, "300,200"));
  }
};

RECT WindowRect(HWND hwnd) {
  // Starts zeroed, so a failed GetWindowRect yields a zero rectangle instead of uninitialised
  // values.
  RECT rect{0, 0, 0, 0};
  GetWindowRect(hwnd, &rect);
  return rect;
}

TEST_F(WindowBase, TheSkinSizesAWindowCreatedWithoutASize) {
  TestWindow sized(L"SizedWindow", L"XML_BUTTONS");
  // CW_USEDEFAULT for width and height hands the size to the skin, while the given position 10,20
  // is kept.
  HWND hwnd = sized.Create(nullptr, L"sized", WS_POPUP, 0, 10, 20, CW_USEDEFAULT, CW_USEDEFAULT);
  ASSERT_NE(hwnd, nullptr);
  RECT rect = WindowRect(hwnd);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_EQ(sized.Manager().GetRoot()->GetPos().right, 300) << "the root fills the window";

  TestWindow given(L"GivenWindow", L"XML_BUTTONS");
  // An explicit rectangle wins over the skin: 600 by 458 stays 600 by 458.
  HWND other = given.Create(nullptr, L"given", WS_POPUP, 0, RECT{0, 0, 600, 458});
  ASSERT_NE(other, nullptr);
  rect = WindowRect(other);
  EXPECT_EQ(rect.right - rect.left, 600);
  EXPECT_EQ(rect.bottom - rect.top, 458);
  DestroyWindow(hwnd);
  DestroyWindow(other);
}

TEST_F(WindowBase, TheClassIsRegisteredWithDoubleClicks) {
  TestWindow window(L"StyledWindow", L"XML_BUTTONS");
  ASSERT_NE(window.CreateTopLevel(), nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // The class is looked up under the paint manager's instance; an exact match on CS_DBLCLKS means
  // no other class style is set.
  ASSERT_TRUE(GetClassInfoExW(DuiLib::CPaintManagerUI::GetInstance(), L"StyledWindow", &windowClass));
  EXPECT_EQ(windowClass.style, CS_DBLCLKS);
  wchar_t className[64] = {};
  GetClassNameW(window.GetHWND(), className, 64);
  EXPECT_STREQ(className, L"StyledWindow");
  DestroyWindow(window.GetHWND());
}

// Creation fails before any window exists, so the final hook never runs and deleteOnFinal never
// takes effect; the delete at the end is the only release of the object.
TEST_F(WindowBase, AMissingSkinFailsTheCreationAndLeavesTheObjectToItsCreator) {
  bool finalSeen = false;
  auto* window = new TestWindow(L"NoSkinWindow", L"XML_NOWHERE");
  window->deleteOnFinal = true;
  window->onFinal = [&finalSeen] { finalSeen = true; };
  EXPECT_EQ(window->CreateTopLevel(), nullptr);
  EXPECT_EQ(window->GetHWND(), nullptr);
  EXPECT_FALSE(finalSeen);
  EXPECT_EQ(Inspect::FirstWindowOfClass(L"NoSkinWindow"), nullptr);
  delete window;
}

TEST_F(WindowBase, InitWindowRunsInsideCreationAndWindowInitFollowsFromTheLoopOnce) {
  TestWindow window(L"InitWindow", L"XML_BUTTONS");
  bool controlsThere = false;
  // Runs during creation with the skin's controls already built, so the lookup of closebtn
  // succeeds before Create returns.
  window.onInit = [&controlsThere](TestWindow& self) {
    controlsThere = self.Manager().FindControl(L"closebtn") != nullptr;
  };
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(controlsThere);
  EXPECT_TRUE(window.Seen().empty()) << "no notification before the loop runs";

  // The windowinit notification is posted rather than sent, so it shows up only once posted
  // messages run, and then exactly once with the root as sender.
  DrainPosted();
  EXPECT_EQ(window.Seen(), std::vector<std::wstring>{L"windowinit:root"});
  DestroyWindow(hwnd);
}

TEST_F(WindowBase, DefaultClicksCloseMinimiseAndMaximise) {
  TestWindow window(L"ClickWindow", L"XML_BUTTONS");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);

  ASSERT_TRUE(Inspect::Click(hwnd, L"other"));
  EXPECT_TRUE(IsWindow(hwnd)) << "other controls do nothing";
  ASSERT_TRUE(Inspect::Click(hwnd, L"minbtn"));
  EXPECT_TRUE(IsIconic(hwnd));
  // Clicking maxbtn on the minimised window brings it out of the iconic state; only that is
  // checked.
  ASSERT_TRUE(Inspect::Click(hwnd, L"maxbtn"));
  EXPECT_FALSE(IsIconic(hwnd));

  ASSERT_TRUE(Inspect::Click(hwnd, L"closebtn"));
  EXPECT_TRUE(IsWindow(hwnd)) << "the close is posted";
  // Pumping the loop runs the posted close; the object then clears its handle, as GetHWND
  // returning null shows.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
  EXPECT_EQ(window.GetHWND(), nullptr);
}

TEST_F(WindowBase, WmCloseReachesTheCustomHookWhichMayKeepTheWindow) {
  TestWindow window(L"KeepWindow", L"XML_BUTTONS");
  int closes = 0;
  bool keep = true;
  // SC_CLOSE becomes a WM_CLOSE that reaches this hook; setting handled keeps the window, leaving
  // it clear lets the default close destroy it.
  window.onCustom = [&](UINT msg, WPARAM, LPARAM, BOOL& handled) {
    if (msg == WM_CLOSE) {
      ++closes;
      handled = keep;
    }
    return LRESULT{0};
  };
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(IsWindow(hwnd));

  keep = false;
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowBase, WindowTimersReachTheCustomHookOnTheWindowsThread) {
  TestWindow window(L"TimerWindow", L"XML_BUTTONS");
  int ticks = 0;
  // Timer id 3 fires every 10 ms; its WM_TIMER arrives through PumpUntil's loop on this thread and
  // is counted by the hook.
  window.onInit = [](TestWindow& self) { SetTimer(self.GetHWND(), 3, 10, nullptr); };
  window.onCustom = [&](UINT msg, WPARAM wParam, LPARAM, BOOL& handled) {
    if (msg == WM_TIMER && wParam == 3) {
      ++ticks;
      handled = TRUE;
    }
    return LRESULT{0};
  };
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  KillTimer(hwnd, 3);
  DestroyWindow(hwnd);
}

TEST_F(WindowBase, CentringUsesTheOwnerOrTheWorkAreaAndStaysInsideTheWorkArea) {
  world.SetEnv("DV_WIN32_DISPLAY", "1920x1080/40");  // work area 0,0 to 1920,1040
  TestWindow owner(L"CentreOwner", L"XML_BUTTONS");
  // The owner spans 100,100 to 700,500, 600 by 400; the 300 by 200 box centred on it lands at
  // 100+(600-300)/2 = 250 and 100+(400-200)/2 = 200.
  HWND ownerHwnd = owner.Create(nullptr, L"owner", WS_POPUP, 0, RECT{100, 100, 700, 500});
  ASSERT_NE(ownerHwnd, nullptr);
  TestWindow box(L"CentreBox", L"XML_BUTTONS");  // 300 x 200 from the skin
  HWND hwnd = box.CreateTopLevel(ownerHwnd, WS_POPUP);
  ASSERT_NE(hwnd, nullptr);

  box.CenterWindow();
  RECT rect = WindowRect(hwnd);
  EXPECT_EQ(rect.left, 250);
  EXPECT_EQ(rect.top, 200);
  EXPECT_EQ(rect.right - rect.left, 300);

  // Centred on the moved owner the box would sit at -200+(400-300)/2 = -150 and 950+(100-200)/2 =
  // 900, bottom 1100; it is pushed right to 0 and up to 1040-200 = 840.
  MoveWindow(ownerHwnd, -200, 950, 400, 100, FALSE);
  box.CenterWindow();
  rect = WindowRect(hwnd);
  EXPECT_EQ(rect.left, 0) << "kept inside the work area";
  EXPECT_EQ(rect.top, 840);

  // With the owner minimised the work area is used instead: (1920-300)/2 = 810 and (1040-200)/2 =
  // 420.
  ShowWindow(ownerHwnd, SW_MINIMIZE);
  box.CenterWindow();
  rect = WindowRect(hwnd);
  EXPECT_EQ(rect.left, 810) << "a minimised owner gives way to the work area";
  EXPECT_EQ(rect.top, 420);
  DestroyWindow(hwnd);
  DestroyWindow(ownerHwnd);
}

TEST_F(WindowBase, AWindowWithoutOwnerIsCentredOnTheWorkAreaOfItsMonitor) {
  // The second monitor, 1280 by 1024, starts at x 1920 and loses 40 to its work area, leaving a
  // height of 984.
  world.SetEnv("DV_WIN32_DISPLAY", "1920x1080/40;1280x1024@1920,0/40");
  TestWindow box(L"MonitorBox", L"XML_BUTTONS");  // 300 x 200 from the skin
  // Placed at x 2000 the window lies on the second monitor; the expected position assumes 300 by
  // 200, so the zero size given here is replaced by the skin's.
  HWND hwnd = box.Create(nullptr, L"box", WS_POPUP, 0, 2000, 100, 0, 0);
  ASSERT_NE(hwnd, nullptr);
  box.CenterWindow();
  RECT rect = WindowRect(hwnd);
  EXPECT_EQ(rect.left, 1920 + (1280 - 300) / 2);
  EXPECT_EQ(rect.top, (1024 - 40 - 200) / 2);
  DestroyWindow(hwnd);
}

TEST_F(WindowBase, ShowWindowShowsAndHides) {
  TestWindow window(L"ShowWindow", L"XML_BUTTONS");
  // Created without WS_VISIBLE, so it starts hidden.
  HWND hwnd = window.CreateTopLevel(nullptr, WS_POPUP);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  window.ShowWindow();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  window.ShowWindow(false);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  DestroyWindow(hwnd);
}

}  // namespace

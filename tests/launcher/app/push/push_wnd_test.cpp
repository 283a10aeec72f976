// The push window on the repository's skin, driven through the toolkit's inspection API: where it
// stands on the stand-in's display, what a notice shows, how it hides, and that a slow icon server
// does not hold the UI thread (in a launcher placed in a temporary world, where the icon lands).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "UIlib.h"
#include "core/app/push/push_wnd.h"
#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "push/skins_in_use.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

PushWndInfo Notice(std::string title, std::string text, std::string iconUrl = "", std::string delaySec = "") {
  PushWndInfo info;
  info.title = std::move(title);
  info.text = std::move(text);
  info.iconUrl = std::move(iconUrl);
  info.folderKey = "sg7";
  info.delaySec = std::move(delaySec);
  return info;
}

std::wstring ControlText(const wchar_t* name) {
  auto state = Inspect::ReadControl(CurrentPushWnd()->GetHWND(), name);
  return state ? state->text : L"<missing>";
}

std::wstring IconImage() {
  auto state = Inspect::ReadControl(CurrentPushWnd()->GetHWND(), L"imgPath");
  return state ? state->bkImage : L"<missing>";
}

class PushWndTest : public testing::Test {
 protected:
  kit::TempWorld world;
  SkinsInUse skins;
};

struct PlacementCase {
  const char* name;
  std::string display;  // DV_WIN32_DISPLAY
  RECT expected;
};

TEST_F(PushWndTest, StandsAtTheBottomRightOfThePrimaryWorkArea) {
  const PlacementCase cases[] = {
      {"default display: 1920 x 1040 work area", "", {1550, 950, 1900, 1030}},
      {"1280 x 1024 with a 24-pixel task bar", "1280x1024/24", {910, 910, 1260, 990}},
      {"no task bar", "1920x1080/0", {1550, 990, 1900, 1070}},
      {"a second monitor to the right does not count", "1366x768;2560x1440@1366,0", {996, 638, 1346, 718}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.SetEnv("DV_WIN32_DISPLAY", c.display);
    ShowPushWnd(Notice("t", "x"));
    ASSERT_NE(CurrentPushWnd(), nullptr);
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(CurrentPushWnd()->GetHWND(), &placed));
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
  }
}

TEST_F(PushWndTest, ASecondNoticeReusesTheWindowWithItsOwnTexts) {
  ShowPushWnd(Notice("更新", "新版本已就绪"));
  PushWnd* first = CurrentPushWnd();
  ASSERT_NE(first, nullptr);
  const HWND window = first->GetHWND();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(ControlText(L"wndTitle"), L"更新");
  EXPECT_EQ(ControlText(L"wndText"), L"新版本已就绪");
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0) << "no taskbar button";

  ShowWindow(window, SW_HIDE);
  ShowPushWnd(Notice("Second", "next"));
  EXPECT_EQ(CurrentPushWnd(), first);
  EXPECT_TRUE(IsWindowVisible(window)) << "a hidden window is shown again";
  EXPECT_EQ(ControlText(L"wndTitle"), L"Second");
  EXPECT_EQ(ControlText(L"wndText"), L"next");
}

TEST_F(PushWndTest, HidesByItsCloseButtonAndByItsTimer) {
  ShowPushWnd(Notice("t", "x", "", "30"));
  const HWND window = CurrentPushWnd()->GetHWND();
  ASSERT_TRUE(Inspect::Click(window, L"closeBtn"));
  EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindowVisible(window); }));

  ShowPushWnd(Notice("t", "x", "", "0"));  // hides as soon as the timer fires
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindowVisible(window); }));
}

// args: the icon's URL. Exit codes: 0 when the notice was up at once and its icon applied later; 2
// when the icon was already applied on return (the UI thread waited), 3 when the texts were not
// shown, 4 when the icon never came.
KIT_CHILD_MODE(push_slow_icon) {
  SkinsInUse skins;
  ShowPushWnd(Notice("Title", "Text", args.at(0)));
  PushWnd* window = CurrentPushWnd();
  if (!window) return 5;
  const std::wstring iconPath = window->GetIconPath();
  if (IconImage() == iconPath) return 2;
  if (ControlText(L"wndTitle") != L"Title" || ControlText(L"wndText") != L"Text") return 3;
  if (!kit::PumpUntil([&] { return IconImage() == iconPath; }, std::chrono::seconds(20))) return 4;
  return 0;
}

TEST(PushWndIcon, ASlowIconServerDoesNotHoldTheUiThread) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [{"method": "GET", "path": "/icon.png",
      "replies": [{"delayMs": 1500, "body": "PNGDATA"}]}]})");
  const std::string launcher = world.Path("inst/app/dvLauncher");
  kit::PlaceProgram(launcher);

  EXPECT_EQ(kit::ChildProcess::Start(launcher, {"--kit-child=push_slow_icon", services.url("/icon.png")}).Wait(), 0);
  EXPECT_EQ(kit::ReadFile(world.Path("inst/app/gameTemp/sg7/iconTitle.png")), "PNGDATA");
  EXPECT_EQ(services.requests().size(), 1u);
}

}  // namespace
}  // namespace GAMELAUNCHER

// The Epic launcher window on its skin: the retry timer that starts the program, the buttons, the
// title bar's close that is ignored, and the end of the launcher's loop when the window goes.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "UIlib.h"
#include "core/app/windows/window_messages.h"
#include "epic_world.h"
#include "kit/message_pump.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;
using std::chrono::milliseconds;

// Several periods of the 50 ms retry timer: a timer left running would start the program again.
constexpr milliseconds kQuietTime{300};

bool Shown(HWND hwnd, const wchar_t* control) {
  const std::optional<Inspect::ControlState> state = Inspect::ReadControl(hwnd, control);
  return state && state->shown;
}

TEST(EpicLauncherWnd, IsTheEpicWindowOnItsSkinAndTheInstancesTarget) {
  struct Case {
    const char* name;
    int visible;
  } cases[] = {{"shown", 1}, {"hidden by the settings", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpicWorld place;
    WndConfig config;
    config.wnd_visible = c.visible;
    config.wnd_title = L"Dravon";
    place.OpenWindow(config);
    ASSERT_TRUE(IsWindow(place.hwnd));
    EXPECT_EQ(Inspect::FirstWindowOfClass(L"EpicLauncherWndClass"), place.hwnd);
    EXPECT_TRUE(Inspect::ReadControl(place.hwnd, L"retrybtn")) << "made from XML_EPIC_LAUNCHER";
    EXPECT_EQ(IsWindowVisible(place.hwnd) != FALSE, c.visible != 0);
    wchar_t title[32] = {};
    GetWindowTextW(place.hwnd, title, 32);
    EXPECT_STREQ(title, L"Dravon");
    EXPECT_EQ(place.app.bindings, (std::vector<kit::InstanceBinding>{{place.hwnd, 0x502, 0x503}}));
  }
}

TEST(EpicLauncherWnd, RetriesStartTheProgramOncePerRunningTimer) {
  struct Case {
    const char* name;
    std::vector<int> retriesPerRound;  // 0x508 posted in a row, then the timer's tick
    int starts;
  } cases[] = {
      {"one retry", {1}, 1},
      {"two retries in a row", {2}, 1},
      {"five retries in a row", {5}, 1},
      {"a retry after the start starts again", {1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpicWorld place;
    place.OpenWindow();
    int expected = 0;
    for (int retries : c.retriesPerRound) {
      for (int i = 0; i < retries; ++i) PostMessageW(place.hwnd, kRetryMessage, 0, 0);
      ASSERT_TRUE(place.PumpUntilProgramStarts(++expected));
    }
    place.PumpFor(kQuietTime);
    EXPECT_EQ(place.app.Count("StartProgram"), c.starts);
  }
}

TEST(EpicLauncherWnd, TheTitleBarsCloseLeavesTheLauncherRunning) {
  EpicWorld place;
  place.OpenWindow();
  // What Alt+F4 and the system menu's close send.
  SendMessageW(place.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  place.PumpFor(milliseconds(50));
  EXPECT_TRUE(IsWindow(place.hwnd));
  EXPECT_TRUE(place.app.exits.empty());
}

TEST(EpicLauncherWnd, TheCloseButtonEndsTheLauncher) {
  EpicWorld place;
  EpicLauncherWnd* window = place.OpenWindow();
  // The close button shows with the error layout.
  window->ShowError(true);
  ASSERT_TRUE(kit::PumpUntil([&] { return Shown(place.hwnd, L"closebtn"); }));
  ASSERT_TRUE(Inspect::Click(place.hwnd, L"closebtn"));
  EXPECT_EQ(place.app.exits, (std::vector<kit::ExitRequest>{{true, true}}));
  EXPECT_TRUE(IsWindow(place.hwnd)) << "the application's exit closes it";
}

TEST(EpicLauncherWnd, TheRetryButtonLeavesTheErrorLayoutAndStartsTheProgramAgain) {
  EpicWorld place;
  EpicLauncherWnd* window = place.OpenWindow();
  window->ShowError(true);
  ASSERT_TRUE(kit::PumpUntil([&] { return Shown(place.hwnd, L"retrybtn"); }));
  ASSERT_TRUE(Inspect::Click(place.hwnd, L"retrybtn"));
  EXPECT_EQ(place.app.Count("StartProgram"), 1);
  ASSERT_TRUE(kit::PumpUntil([&] { return !Shown(place.hwnd, L"retrybtn"); }));
  EXPECT_TRUE(Shown(place.hwnd, L"lab_desc"));
  EXPECT_FALSE(Shown(place.hwnd, L"closebtn"));
}

TEST(EpicLauncherWnd, ClosingTheWindowEndsTheLoopAndTheWaitingStart) {
  EpicWorld place;
  place.OpenWindow();
  PostMessageW(place.hwnd, kRetryMessage, 0, 0);
  PostMessageW(place.hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(kit::RunMessageLoop(), 0) << "the window's quit";
  EXPECT_FALSE(IsWindow(place.hwnd));
  place.PumpFor(kQuietTime);
  EXPECT_EQ(place.app.Count("StartProgram"), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER

// The application's work on the game's windows, on windows of this test and a real child process.
#include "core/app/start/game_windows.h"

#include <gtest/gtest.h>

#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

class GameWindowsTest : public ::testing::Test {
 protected:
  HWND Window() { return kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100); }

  kit::TempWorld world_;
};

TEST_F(GameWindowsTest, TheFirstWindowIsTheGamesWindow) {
  HWND first = Window();
  HWND second = Window();
  EXPECT_EQ(FirstGameWnd({first, second}), first);
  EXPECT_EQ(FirstGameWnd({}), nullptr);
}

TEST_F(GameWindowsTest, ShowAndHideTouchOnlyWindowsThatStillExist) {
  HWND live = Window();
  HWND gone = Window();
  DestroyWindow(gone);
  ShowGameWnds({gone, live}, false);
  EXPECT_FALSE(IsWindowVisible(live));
  ShowGameWnds({gone, live}, true);
  EXPECT_TRUE(IsWindowVisible(live));
  ShowGameWnds({}, true);  // nothing to show: only the log says so
}

TEST_F(GameWindowsTest, BringingToFrontNeedsAWindowThatStillExists) {
  struct Case {
    const char* name;
    bool destroy;
    bool raised;
  };
  const Case cases[] = {{"live window", false, true}, {"destroyed window", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND hidden = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    if (c.destroy) DestroyWindow(hidden);
    EXPECT_EQ(BringGameWndsToFront({hidden}), c.raised);
    if (c.raised) {
      EXPECT_TRUE(IsWindowVisible(hidden));
    }
  }
  EXPECT_FALSE(BringGameWndsToFront({}));
}

TEST_F(GameWindowsTest, CloseAsksTheFirstWindowToClose) {
  HWND first = Window();
  HWND second = Window();
  CloseGame({first, second}, 0, false);
  ASSERT_TRUE(kit::PumpUntil([&] { return !IsWindow(first); }));
  EXPECT_TRUE(IsWindow(second));
  CloseGame({first}, 0, false);  // gone already: nothing posted anywhere
}

// The finder gave up before the game showed its window: the close still reaches it.
TEST_F(GameWindowsTest, CloseWithNoWindowKnownAsksTheProcesssWindowAsItStandsNow) {
  HWND late = Window();
  CloseGame({}, GetCurrentProcessId(), false);
  EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindow(late); }));
}

TEST_F(GameWindowsTest, KillEndsTheGamesProcess) {
  kit::ChildProcess game = kit::ChildProcess::Start("/bin/sleep", {"60"});
  HWND window = Window();
  CloseGame({window}, static_cast<DWORD>(game.pid()), true);
  EXPECT_TRUE(game.Wait().has_value());
  EXPECT_TRUE(IsWindow(window));
}

}  // namespace
}  // namespace GAMELAUNCHER

// The game-start bridge's finder thread reports the game's window while the UI thread decides
// whether an exit needs the runtime check. The state is shared between them without a lock; a
// ThreadSanitizer build of this test reports the race when it is not atomic.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_world.h"

namespace GAMELAUNCHER {
namespace {

TEST(GameWindowState, TheFinderThreadReportsWhileTheUiThreadDecidesOnAnExit) {
  AppWorld place;
  LauncherApp app(place.Parts());
  place.StartReporter(app);
  app.SetGameWndShown(false);
  app.SetRuntimeCheck([] { return false; });  // declined: the exit is cancelled and not offered again

  std::thread finder([&app] {
    for (int round = 0; round < 2000; ++round) app.SetGameWndShown(round % 2 == 0);
  });
  // Each request reads the state; each cancel writes it. Once the finder stops, the second request
  // at most goes through.
  while (!app.IsExiting()) app.ExitApp(true, false);
  finder.join();
  EXPECT_EQ(place.CollectedEvents(), std::vector<std::string>({"80003"}));
}

}  // namespace
}  // namespace GAMELAUNCHER

// The common channel state: what every channel inherits runs as the typed suite on a test channel
// that accepts its command line; here, what only the base does at start-up.
#include <gtest/gtest.h>

#include <functional>
#include <system_error>
#include <thread>

#include "core/app/context/channel_context.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/ui_tasks.h"
#include "kit/channel_state_world.h"
#include "kit/common_channel_state_suite.h"
#include "kit/message_pump.h"

namespace kit {

INSTANTIATE_TYPED_TEST_SUITE_P(TestChannel, InheritedChannelBehaviour, TestChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

TEST(CommonChannelStateInit, TheBaseCommandLineFailsAndAThreadThatCannotStartFailsInit) {
  kit::ChannelStateWorld place;
  place.WriteCustomData("{}");
  CommonChannelState base(place.Parts());
  EXPECT_FALSE(base.Init(nullptr, std::make_shared<GameConfig>())) << "every channel reads its own command line";
  base.Uninit();

  CommonChannelParts parts = place.Parts();
  parts.updater.startThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  kit::TestChannelState state(parts);
  EXPECT_FALSE(state.Init(nullptr, std::make_shared<GameConfig>()));
}

TEST(CommonChannelStateInit, AStateMadeWithoutAHostAsksItsContextsHost) {
  kit::ChannelStateWorld place;
  place.WriteCustomData("{}");
  kit::RecordingChannelHost contextHost;
  ChannelContext context(contextHost);
  kit::TestChannelState state(place.PartsFor(nullptr));
  ASSERT_TRUE(state.Init(&context, std::make_shared<GameConfig>()));
  state.OnVerifySuccess();
  state.Relaunch();
  EXPECT_EQ(contextHost.exits, (std::vector<kit::ExitRequest>{{false, false}}));
  EXPECT_EQ(contextHost.calls, std::vector<std::string>{"RestartApp()"});
  state.Uninit();
}

TEST(CommonChannelStateWindow, AWorkersUpdateReachesTheWindowOnTheUiThreadWhileItStillShows) {
  struct Case {
    const char* name;
    bool takenAwayFirst;  // the UI thread lets the window go before it runs its tasks
    std::wstring step;
  } cases[] = {
      {"the window stays", false, L"Downloading game..."},
      {"the window went meanwhile: dropped", true, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelStateWorld place;
    place.WriteCustomData("{}");
    auto config = std::make_shared<GameConfig>();
    kit::TestChannelState state(place.Parts());
    ASSERT_TRUE(state.Init(nullptr, config));
    place.OpenWindow(state);
    std::thread([&] { state.SetStatus(4); }).join();
    EXPECT_EQ(config->status, 4) << "kept at once";
    if (c.takenAwayFirst) state.SetLauncherWnd(nullptr);
    // Runs after what the worker queued on this thread: the refresh it asked for is queued then.
    UiTaskOwner probe;
    bool probed = false;
    ASSERT_TRUE(probe.poster().Post([&] { probed = true; }));
    ASSERT_TRUE(kit::PumpUntil([&] { return probed; }));
    place.Settle();
    EXPECT_EQ(place.Label(L"lab_step"), c.step);
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }
}

// What the workers may call passes on their threads; anything else stops the process there, naming
// the state's thread.
TEST(CommonChannelStateThreads, AWorkerMayReportButNotDriveTheState) {
#ifndef DV_THREAD_CHECKS
  GTEST_SKIP() << "a build without thread checks";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kit::ChannelStateWorld place;
  place.WriteCustomData("{}");
  kit::TestChannelState state(place.Parts());
  ASSERT_TRUE(state.Init(nullptr, std::make_shared<GameConfig>()));
  std::thread([&] {
    state.SetStatus(4);
    state.OnDownloadProgress(10, 100, 10);
    state.OnDownloadSpeed(5);
    state.SetDescText(L"text");
    state.ShowRetry(true);
    EXPECT_FALSE(state.GetStatusText(4).empty());
  }).join();
  EXPECT_DEATH(std::thread([&] { state.SetLauncherWnd(nullptr); }).join(),
               "thread check failed: CommonChannelState::SetLauncherWnd called on thread [0-9]+; it belongs to "
               "thread [0-9]+");
  state.Uninit();
}

}  // namespace
}  // namespace GAMELAUNCHER

// The R2Games heartbeat watchdog with short times: heartbeats go out, a silent hall is asked about,
// OK restarts and closes the game, Cancel gives the hall another timeout, and its owner ends it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "channels/store/r2games/r2_heartbeat_watchdog.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using std::chrono::milliseconds;

struct WatchdogCounts {
  std::atomic<int> heartbeats{0};
  std::atomic<int> questions{0};
  std::atomic<int> restarts{0};
  std::atomic<int> closes{0};
  std::atomic<bool> answerOk{true};
};

R2HeartbeatActions CountingActions(WatchdogCounts& counts) {
  return {[&counts] { ++counts.heartbeats; },
          [&counts] {
            ++counts.questions;
            return counts.answerOk.load();
          },
          [&counts] { ++counts.restarts; }, [&counts] { ++counts.closes; }};
}

TEST(R2HeartbeatWatchdog, ASilentHallIsAskedAboutAndOkRestartsTheGame) {
  WatchdogCounts counts;
  R2HeartbeatWatchdog watchdog({milliseconds(20), milliseconds(100), milliseconds(10)}, CountingActions(counts));
  watchdog.Start();
  ASSERT_TRUE(kit::WaitUntil([&] { return counts.closes.load() == 1; }, std::chrono::seconds(30)));
  EXPECT_EQ(counts.questions, 1);
  EXPECT_EQ(counts.restarts, 1);
  EXPECT_GE(counts.heartbeats, 1);
  watchdog.Stop();
}

TEST(R2HeartbeatWatchdog, CancelGivesTheHallAnotherTimeout) {
  WatchdogCounts counts;
  counts.answerOk = false;
  R2HeartbeatWatchdog watchdog({milliseconds(20), milliseconds(300), milliseconds(10)}, CountingActions(counts));
  watchdog.Start();
  ASSERT_TRUE(kit::WaitUntil([&] { return counts.questions.load() == 2; }, std::chrono::seconds(30)));
  watchdog.Stop();
  EXPECT_EQ(counts.restarts, 0);
  EXPECT_EQ(counts.closes, 0);
}

// One thread for the link: a second login renews it, heartbeats from the hall keep it quiet, and
// the owner's Stop ends it.
TEST(R2HeartbeatWatchdog, HeartbeatsKeepItQuietAndStopEndsIt) {
  WatchdogCounts counts;
  R2HeartbeatWatchdog watchdog({milliseconds(10), milliseconds(400), milliseconds(10)}, CountingActions(counts));
  watchdog.Start();
  watchdog.Start();
  EXPECT_TRUE(watchdog.running());
  const auto until = std::chrono::steady_clock::now() + milliseconds(1200);
  while (std::chrono::steady_clock::now() < until) {
    watchdog.Renew();
    kit::WaitUntil([&] { return false; }, milliseconds(50));
  }
  EXPECT_EQ(counts.questions, 0);
  watchdog.Stop();
  EXPECT_FALSE(watchdog.running());
  const int sent = counts.heartbeats;
  EXPECT_GT(sent, 2);
  kit::WaitUntil([&] { return false; }, milliseconds(100));
  EXPECT_EQ(counts.heartbeats, sent) << "heartbeats after Stop";
}

}  // namespace
}  // namespace GAMELAUNCHER

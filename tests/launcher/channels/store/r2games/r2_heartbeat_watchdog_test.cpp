// The R2Games heartbeat watchdog with short times: heartbeats go out, a silent hall is asked about,
// OK restarts and closes the game, Cancel gives the hall another timeout, and its owner ends it,
// without waiting for a question the player has not answered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <memory>
#include <thread>
#include <utility>

#include "channels/store/r2games/r2_heartbeat_watchdog.h"
#include "kit/gate.h"
#include "kit/wait.h"
#include "support/threads/owned_worker.h"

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

// The player may never answer: Stop returns while the question is open, and an answer that comes
// after Stop restarts nothing.
TEST(R2HeartbeatWatchdog, StopWaitsForNoAnswerAndActsOnNoLaterOne) {
  WatchdogCounts counts;
  kit::Gate answer;
  // Held by the thread's copies of the actions: gone once the thread has let them go.
  auto copies = std::make_shared<int>(0);
  R2HeartbeatActions actions = CountingActions(counts);
  actions.askRestart = [&counts, &answer, copies] {
    ++counts.questions;
    answer.Wait(std::chrono::minutes(5));
    return true;
  };
  {
    R2HeartbeatWatchdog watchdog({milliseconds(10), milliseconds(50), milliseconds(10)}, std::move(actions));
    watchdog.Start();
    ASSERT_TRUE(kit::WaitUntil([&] { return counts.questions.load() == 1; }, std::chrono::seconds(30)));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      watchdog.Stop();
      stopped = true;
    });
    const bool stoppedUnanswered = kit::WaitUntil([&] { return stopped.load(); }, std::chrono::seconds(30));
    answer.Open();
    stopper.join();
    EXPECT_TRUE(stoppedUnanswered) << "Stop waited for the player's answer";
  }
  ASSERT_TRUE(kit::WaitUntil([&] { return copies.use_count() == 1; }, std::chrono::seconds(30)));
  JoinHandedOverWorkers();
  EXPECT_EQ(counts.restarts, 0);
  EXPECT_EQ(counts.closes, 0);
}

}  // namespace
}  // namespace GAMELAUNCHER

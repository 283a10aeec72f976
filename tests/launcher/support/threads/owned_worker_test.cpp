// The owned worker on real threads: a stop request wakes the body's waits, a join that passes its
// bound is logged and still waits for the body, a join on the worker itself hands it over, a join
// never waits for a body that waits for a person, and a thread that cannot be made is a failure,
// not an exception.
#include "support/threads/owned_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "kit/gate.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

// Log lines go to the debugger output, which the world keeps in a file.
class OwnedWorkerTest : public testing::Test {
 protected:
  OwnedWorkerTest() {
    world.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugOutput);
    InitLog(true, false, nullptr);
  }
  ~OwnedWorkerTest() override { InitLog(false, false, nullptr); }

  std::string LogText() const { return kit::ReadFile(debugOutput); }

  kit::TempWorld world;
  const std::string debugOutput = world.Path("debug_output.txt");
};

TEST_F(OwnedWorkerTest, StopWakesEveryWaitOfTheBody) {
  struct Case {
    const char* name;
    bool (*wait)(const StopSignal& signal);
  } cases[] = {
      {"a timed wait", [](const StopSignal& signal) { return signal.WaitFor(std::chrono::hours(1)); }},
      {"a wait on the body's own condition",
       [](const StopSignal& signal) {
         StopSignal::Lock lock = signal.Guard();
         return !signal.Wait(lock, [] { return false; });
       }},
      {"a wait until a time or the body's own condition",
       [](const StopSignal& signal) {
         StopSignal::Lock lock = signal.Guard();
         signal.WaitUntil(lock, StopSignal::Clock::now() + std::chrono::hours(1), [] { return false; });
         return signal.requested();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedWorker worker({L"waiter", std::chrono::hours(1), nullptr});
    std::atomic<bool> waiting{false};
    std::optional<bool> stopSeen;
    ASSERT_TRUE(worker.Start([&] {
      waiting = true;
      stopSeen = c.wait(worker.signal());
    }));
    ASSERT_TRUE(kit::WaitUntil([&] { return waiting.load(); }));
    worker.RequestStop();
    EXPECT_EQ(worker.Join(), JoinOutcome::kJoined);
    EXPECT_EQ(stopSeen, std::optional<bool>(true));
    EXPECT_FALSE(worker.joinable());
  }
}

TEST_F(OwnedWorkerTest, AJoinPastItsBoundIsLoggedAndWaitsForTheBodyThatIgnoresStop) {
  kit::Gate release;
  std::atomic<bool> ended{false};
  OwnedWorker worker({L"stubborn", std::chrono::milliseconds(1), nullptr});
  ASSERT_TRUE(worker.Start([&] {
    release.Wait();
    ended = true;
  }));
  // Opens the gate only once the join has said it overran, so the join cannot end before that.
  std::thread opener([&] {
    kit::WaitUntil([&] { return LogText().find("[stubborn] did not stop within 1 ms") != std::string::npos; },
                   std::chrono::seconds(30));
    release.Open();
  });
  worker.RequestStop();
  const JoinOutcome outcome = worker.Join();
  opener.join();
  EXPECT_EQ(outcome, JoinOutcome::kJoinedLate);
  EXPECT_TRUE(ended.load()) << "the join returned while the body still ran";
  EXPECT_NE(LogText().find("[stubborn] did not stop within 1 ms; waiting for it"), std::string::npos) << LogText();
}

TEST_F(OwnedWorkerTest, AJoinOnTheWorkerItselfHandsItOver) {
  auto worker = std::make_shared<OwnedWorker>(OwnedWorkerSettings{L"self-owned", std::chrono::hours(1), nullptr});
  std::atomic<bool> done{false};
  JoinOutcome outcome = JoinOutcome::kNotRunning;
  // The body drops its own owner, as a result callback that drops its handler does.
  std::shared_ptr<OwnedWorker> held = worker;
  ASSERT_TRUE(worker->Start([&outcome, &done, &held] {
    std::shared_ptr<OwnedWorker> last = std::move(held);
    outcome = last->Join();
    last.reset();
    done = true;
  }));
  worker.reset();
  ASSERT_TRUE(kit::WaitUntil([&] { return done.load(); }));
  EXPECT_EQ(outcome, JoinOutcome::kHandedOver);
  EXPECT_NE(LogText().find("[self-owned] joined on its own thread; handed over"), std::string::npos) << LogText();
}

// A body in a system box may wait for ever: the join after the stop request leaves it to the
// application's end, which joins it once the person has answered.
TEST_F(OwnedWorkerTest, AJoinLeavesABodyThatWaitsForAPersonToTheApplicationsEnd) {
  kit::Gate answer;
  std::atomic<bool> acted{false};
  auto worker = std::make_unique<OwnedWorker>(OwnedWorkerSettings{L"asking", std::chrono::hours(1), nullptr});
  std::shared_ptr<PersonWait> asking = worker->sharedPersonWait();
  ASSERT_TRUE(worker->Start([&answer, &acted, asking, stop = worker->sharedSignal()] {
    if (!asking->Begin(*stop)) return;
    answer.Wait(std::chrono::minutes(5));
    asking->End();
    if (!stop->requested()) acted = true;
  }));
  ASSERT_TRUE(kit::WaitUntil([&] { return asking->waiting(); }));
  worker->RequestStop();
  EXPECT_EQ(worker->Join(), JoinOutcome::kLeftWaiting);
  EXPECT_FALSE(worker->Start([] {})) << "a new body would share the stop request of the one left";
  worker.reset();

  JoinHandedOverWorkers();
  EXPECT_NE(LogText().find("[asking] waits for a person; left to the application's end"), std::string::npos)
      << LogText();
  EXPECT_NE(LogText().find("1 still wait for a person"), std::string::npos) << LogText();
  answer.Open();
  ASSERT_TRUE(kit::WaitUntil([&] { return !asking->waiting(); }));
  JoinHandedOverWorkers();
  EXPECT_EQ(asking.use_count(), 1) << "the body's thread was not joined";
  EXPECT_FALSE(acted.load());
}

// Asked to stop before its wait begins, a body does not begin it, and the join waits for it.
TEST_F(OwnedWorkerTest, ABodyAskedToStopBeginsNoWaitForAPerson) {
  OwnedWorker worker;
  kit::Gate release;
  std::optional<bool> begun;
  ASSERT_TRUE(worker.Start([&] {
    release.Wait();
    begun = worker.sharedPersonWait()->Begin(worker.signal());
  }));
  worker.RequestStop();
  release.Open();
  EXPECT_EQ(worker.Join(), JoinOutcome::kJoined);
  EXPECT_EQ(begun, std::optional<bool>(false));
}

TEST_F(OwnedWorkerTest, StartRefusesWhileAWorkerIsNotJoinedAndWhenNoThreadCanBeMade) {
  OwnedWorker running;
  kit::Gate release;
  ASSERT_TRUE(running.Start([&] { release.Wait(); }));
  EXPECT_FALSE(running.Start([] {})) << "a second thread while the first is not joined";
  release.Open();
  EXPECT_EQ(running.Join(), JoinOutcome::kJoined);
  EXPECT_EQ(running.Join(), JoinOutcome::kNotRunning);

  OwnedWorkerSettings settings{L"starved", std::chrono::seconds(1), [](std::function<void()>) -> std::thread {
                                 throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                               }};
  OwnedWorker starved(settings);
  EXPECT_FALSE(starved.Start([] {}));
  EXPECT_FALSE(starved.joinable());
  EXPECT_NE(LogText().find("[starved] thread not started"), std::string::npos) << LogText();
}

TEST_F(OwnedWorkerTest, StartTakesBackAStopRequestOfTheRunBefore) {
  OwnedWorker worker;
  worker.RequestStop();
  std::optional<bool> stopSeen;
  ASSERT_TRUE(worker.Start([&] { stopSeen = worker.signal().requested(); }));
  EXPECT_EQ(worker.Join(), JoinOutcome::kJoined);
  EXPECT_EQ(stopSeen, std::optional<bool>(false));
}

}  // namespace
}  // namespace GAMELAUNCHER

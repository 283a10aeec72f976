// The owner of request threads on its own: what stop does to requests that end, that do not, and
// to the thread it is called on.
#include "sdk/core/services/plsdk_request_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "kit/gate.h"
#include "kit/wait.h"

namespace PelmorSDKPC {
namespace {

using namespace std::chrono_literals;

PLSDKRequestThreads::Limits ShortStop() {
  PLSDKRequestThreads::Limits limits;
  limits.stopWait = 100ms;
  return limits;
}

TEST(RequestThreads, ARequestThatOutlivesTheStopIsKeptCallsNothingAndIsJoinedByTheNextStop) {
  PLSDKRequestThreads threads(ShortStop());
  kit::Gate gate;
  std::atomic<bool> delivered{false};
  std::atomic<bool> refused{false};
  ASSERT_TRUE(threads.start([&](PLSDKRequestThreads::Request& request) {
    gate.Wait();  // a request that does not watch the abort
    refused = !request.deliver([&] { delivered = true; });
  }));
  ASSERT_TRUE(kit::WaitUntil([&] { return gate.arrivals() == 1; }));

  threads.stop();
  EXPECT_EQ(threads.liveCount(), 1u);  // still running: kept, not let go
  gate.Open();
  ASSERT_TRUE(kit::WaitUntil([&] { return refused.load(); }));
  EXPECT_FALSE(delivered);
  threads.stop();
  EXPECT_EQ(threads.liveCount(), 0u);
}

TEST(RequestThreads, StopAsksTheRequestsInFlightToEnd) {
  PLSDKRequestThreads threads;
  std::atomic<int> running{0};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(threads.start([&](PLSDKRequestThreads::Request& request) {
      ++running;
      const std::function<bool()> asked = request.abortCheck();
      kit::WaitUntil(asked, 60s);
    }));
  }
  ASSERT_TRUE(kit::WaitUntil([&] { return running.load() == 3; }));
  threads.stop();
  EXPECT_EQ(threads.liveCount(), 0u);
}

TEST(RequestThreads, AStopOnARequestsOwnThreadDoesNotWaitForItselfAndTheNextStopJoinsIt) {
  PLSDKRequestThreads::Limits limits;
  limits.stopWait = 60s;  // a stop waiting for its own thread would hold the callback past the gate's deadline
  PLSDKRequestThreads threads(limits);
  kit::Gate stopped;
  ASSERT_TRUE(threads.start([&](PLSDKRequestThreads::Request& request) {
    request.deliver([&] {
      threads.stop();  // as a host callback that shuts the SDK down
      stopped.Open();
    });
  }));
  ASSERT_TRUE(stopped.Wait(20s));
  EXPECT_FALSE(threads.start([](PLSDKRequestThreads::Request&) {}));  // stopped: nothing runs

  threads.stop();  // joins that thread once its callback has returned
  EXPECT_EQ(threads.liveCount(), 0u);
  threads.reopen();
  kit::Gate ran;
  EXPECT_TRUE(threads.start([&](PLSDKRequestThreads::Request&) { ran.Open(); }));
  EXPECT_TRUE(ran.Wait(20s));
}

}  // namespace
}  // namespace PelmorSDKPC

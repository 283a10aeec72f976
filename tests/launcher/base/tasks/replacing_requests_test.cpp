// Requests of which only the newest counts: a new one stops the one before without waiting for it,
// and the owner's stop ends and joins every one.
#include "core/base/tasks/replacing_requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

// A request that holds until its stop is asked, as a stalled network call with a cancel check.
struct HeldRequests {
  std::atomic<int> started{0};
  std::atomic<int> stopped{0};

  ReplacingRequests::Body Held() {
    return [this](const StopSignal& stop) {
      ++started;
      if (stop.WaitFor(std::chrono::minutes(10))) ++stopped;
    };
  }
};

TEST(ReplacingRequests, ANewRequestStopsTheOneBeforeAndRunsBesideIt) {
  HeldRequests held;
  ReplacingRequests requests;
  ASSERT_TRUE(requests.Start(held.Held()));
  ASSERT_TRUE(kit::WaitUntil([&] { return held.started == 1; }));

  // Start returns while the one before is still held: it is only asked to stop.
  ASSERT_TRUE(requests.Start(held.Held()));
  EXPECT_TRUE(kit::WaitUntil([&] { return held.started == 2 && held.stopped == 1; }));

  requests.StopAll();
  EXPECT_EQ(held.stopped, 2);
}

TEST(ReplacingRequests, StopAllAndTheDestructorEndEveryHeldRequest) {
  struct StopCase {
    const char* name;
    void (*end)(std::optional<ReplacingRequests>& requests);
  };
  const StopCase cases[] = {
      {"StopAll", [](std::optional<ReplacingRequests>& requests) { requests->StopAll(); }},
      {"destruction", [](std::optional<ReplacingRequests>& requests) { requests.reset(); }},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeldRequests held;
    std::optional<ReplacingRequests> requests(std::in_place);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(requests->Start(held.Held()));
    ASSERT_TRUE(kit::WaitUntil([&] { return held.started == 3; }));
    c.end(requests);
    EXPECT_EQ(held.stopped, 3);
  }
}

TEST(ReplacingRequests, RequestsStartAgainAfterStopAll) {
  HeldRequests held;
  ReplacingRequests requests;
  requests.StopAll();
  ASSERT_TRUE(requests.Start(held.Held()));
  EXPECT_TRUE(kit::WaitUntil([&] { return held.started == 1; }));
  EXPECT_EQ(held.stopped, 0) << "a request after StopAll was stopped at once";
  requests.StopAll();
  EXPECT_EQ(held.stopped, 1);
}

}  // namespace
}  // namespace GAMELAUNCHER

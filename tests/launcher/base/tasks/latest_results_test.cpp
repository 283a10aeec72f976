// The hand-over of a partner's results: one waiting result and one wake-up per kind, whatever the
// partner's pace; nothing once closed. The flood runs on a real partner thread with the test
// thread as the UI thread.
#include "core/base/tasks/latest_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/base/tasks/ui_tasks.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

using Results = LatestResults<int, int>;

TEST(LatestResults, AResultReplacesTheOneWaitingAndOnlyTheFirstOfAKindAsksForAWakeUp) {
  Results results;
  EXPECT_TRUE(results.Give(1, 10));
  EXPECT_FALSE(results.Give(1, 11)) << "a second wake-up for a kind already asked for";
  EXPECT_TRUE(results.Give(2, 20)) << "another kind waits for the first one's wake-up";
  EXPECT_EQ(results.Take(1), 11);
  EXPECT_EQ(results.Take(1), std::nullopt) << "a result taken twice";
  EXPECT_TRUE(results.Give(1, 12)) << "no wake-up asked for after the take";
  EXPECT_FALSE(results.Give(1, 13));
  results.WakeUpLost(1);
  EXPECT_TRUE(results.Give(1, 14)) << "a lost wake-up is not asked for again";
  EXPECT_EQ(results.Take(1), 14);
  EXPECT_EQ(results.Take(3), std::nullopt);
}

TEST(LatestResults, OnceClosedResultsAreDroppedBeforeAWakeUpAndWaitingOnesAreGone) {
  Results results;
  ASSERT_TRUE(results.Give(1, 10));
  results.Close();
  EXPECT_EQ(results.Take(1), std::nullopt);
  EXPECT_FALSE(results.Give(1, 11));
  EXPECT_FALSE(results.Give(2, 20));
  EXPECT_EQ(results.Take(2), std::nullopt);
}

// A partner thread calls back without pause; the UI thread sees each kind's results in order, ends
// with the last of each, and never has more than one wake-up per kind queued.
TEST(LatestResults, APartnerCallingWithoutPauseHoldsOneQueuedWakeUpPerKindAndItsLastResultArrives) {
  kit::TempWorld world;
  constexpr int kKinds = 3;
  constexpr int kRounds = 100000;
  UiTaskOwner owner;
  ASSERT_EQ(owner.error(), 0u);
  auto results = std::make_shared<Results>();
  std::atomic<int> queued{0};
  std::atomic<int> mostQueued{0};
  std::array<std::vector<int>, kKinds> seen;
  std::atomic<bool> done{false};

  std::thread partner([&, poster = owner.poster()] {
    for (int round = 1; round <= kRounds; ++round) {
      for (int kind = 0; kind < kKinds; ++kind) {
        if (!results->Give(kind, round)) continue;
        const int now = ++queued;
        int most = mostQueued.load();
        while (now > most && !mostQueued.compare_exchange_weak(most, now)) {
        }
        const bool posted = poster.Post([&, kind] {
          --queued;
          if (std::optional<int> result = results->Take(kind)) seen[kind].push_back(*result);
        });
        if (!posted) {
          --queued;
          results->WakeUpLost(kind);
        }
      }
    }
    done = true;
  });
  const bool arrived = kit::PumpUntil(
      [&] {
        if (!done) return false;
        return std::all_of(seen.begin(), seen.end(),
                           [](const std::vector<int>& kind) { return !kind.empty() && kind.back() == kRounds; });
      },
      std::chrono::seconds(120));
  partner.join();

  ASSERT_TRUE(arrived) << "the last results did not reach the UI thread";
  EXPECT_LE(mostQueued.load(), kKinds);
  for (const std::vector<int>& kind : seen) {
    EXPECT_TRUE(std::is_sorted(kind.begin(), kind.end())) << "an older result arrived after a newer one";
    EXPECT_EQ(std::adjacent_find(kind.begin(), kind.end()), kind.end()) << "a result arrived twice";
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

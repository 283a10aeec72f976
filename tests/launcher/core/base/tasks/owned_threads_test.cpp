// The owner of a set of threads waits for every thread it started, however it is told to.
#include "core/base/tasks/owned_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

struct EndCase {
  const char* name;
  void (*end)(std::optional<OwnedThreads>& owner);

  friend void PrintTo(const EndCase& tested, std::ostream* out) { *out << tested.name; }
};

const EndCase kEndCases[] = {
    {"JoinAll", [](std::optional<OwnedThreads>& owner) { owner->JoinAll(); }},
    {"Destruction", [](std::optional<OwnedThreads>& owner) { owner.reset(); }},
};

class OwnedThreadsTest : public testing::TestWithParam<EndCase> {};

TEST_P(OwnedThreadsTest, WaitsUntilEveryThreadHasEnded) {
  constexpr int kThreads = 4;
  std::atomic<bool> gate{false};
  std::atomic<int> finished{0};
  std::optional<OwnedThreads> owner(std::in_place);
  for (int i = 0; i < kThreads; ++i) {
    owner->Start([&] {
      while (!gate) std::this_thread::yield();
      ++finished;
    });
  }
  std::thread opener([&] { gate = true; });  // the bodies go on only once the end has begun
  GetParam().end(owner);
  EXPECT_EQ(finished.load(), kThreads);
  opener.join();
}

INSTANTIATE_TEST_SUITE_P(Ends, OwnedThreadsTest, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& tested) { return tested.param.name; });

TEST(OwnedThreads, AStartAfterAThreadEndedTakesItsPlace) {
  OwnedThreads owner;
  std::atomic<int> runs{0};
  owner.Start([&] { ++runs; });
  ASSERT_TRUE(kit::WaitUntil([&] { return runs == 1; }));
  owner.Start([&] { ++runs; });  // joins the first, or leaves it to JoinAll while it is still ending
  owner.JoinAll();
  EXPECT_EQ(runs.load(), 2);
}

}  // namespace
}  // namespace GAMELAUNCHER

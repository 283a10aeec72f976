// The owner of workers started one after another waits for every one it started, however it is
// told to; a worker that drops its own group is handed over, and a thread that cannot be made is a
// failure, not an exception.
#include "support/threads/owned_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

struct GroupEndCase {
  const char* name;
  void (*end)(std::optional<OwnedWorkers>& owner);

  friend void PrintTo(const GroupEndCase& tested, std::ostream* out) { *out << tested.name; }
};

const GroupEndCase kGroupEndCases[] = {
    {"JoinAll", [](std::optional<OwnedWorkers>& owner) { owner->JoinAll(); }},
    {"Destruction", [](std::optional<OwnedWorkers>& owner) { owner.reset(); }},
};

class OwnedWorkersEndTest : public testing::TestWithParam<GroupEndCase> {};

TEST_P(OwnedWorkersEndTest, WaitsUntilEveryWorkerHasEnded) {
  constexpr int kWorkers = 4;
  std::atomic<bool> gate{false};
  std::atomic<int> finished{0};
  std::optional<OwnedWorkers> owner(std::in_place);
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_TRUE(owner->Start([&] {
      while (!gate) std::this_thread::yield();
      ++finished;
    }));
  }
  std::thread opener([&] { gate = true; });  // the bodies go on only once the end has begun
  GetParam().end(owner);
  EXPECT_EQ(finished.load(), kWorkers);
  opener.join();
}

INSTANTIATE_TEST_SUITE_P(Ends, OwnedWorkersEndTest, testing::ValuesIn(kGroupEndCases),
                         [](const testing::TestParamInfo<GroupEndCase>& tested) { return tested.param.name; });

// Log lines go to the debugger output, which the world keeps in a file.
class OwnedWorkersTest : public testing::Test {
 protected:
  OwnedWorkersTest() {
    world.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugOutput);
    InitLog(true, false, nullptr);
  }
  ~OwnedWorkersTest() override { InitLog(false, false, nullptr); }

  std::string LogText() const { return kit::ReadFile(debugOutput); }

  kit::TempWorld world;
  const std::string debugOutput = world.Path("debug_output.txt");
};

TEST_F(OwnedWorkersTest, AStartAfterAWorkerEndedTakesItsPlace) {
  OwnedWorkers owner;
  std::atomic<int> runs{0};
  ASSERT_TRUE(owner.Start([&] { ++runs; }));
  ASSERT_TRUE(kit::WaitUntil([&] { return runs == 1; }));
  ASSERT_TRUE(owner.Start([&] { ++runs; }));  // joins the first, or leaves it to JoinAll while it is still ending
  owner.JoinAll();
  EXPECT_EQ(runs.load(), 2);
}

TEST_F(OwnedWorkersTest, AWorkerThatDropsItsOwnGroupIsHandedOver) {
  auto owner = std::make_shared<OwnedWorkers>(OwnedWorkerSettings{L"self-ended", std::chrono::hours(1), nullptr});
  std::shared_ptr<OwnedWorkers> held = owner;
  std::atomic<bool> released{false};
  std::atomic<bool> done{false};
  // The body drops the last reference, once the test has let go of its own, as a callback that
  // drops its handler does.
  ASSERT_TRUE(owner->Start([&held, &released, &done] {
    std::shared_ptr<OwnedWorkers> last = std::move(held);
    kit::WaitUntil([&] { return released.load(); }, std::chrono::seconds(30));
    last.reset();
    done = true;
  }));
  owner.reset();
  released = true;
  ASSERT_TRUE(kit::WaitUntil([&] { return done.load(); }));
  EXPECT_NE(LogText().find("[self-ended] joined on its own thread; handed over"), std::string::npos) << LogText();
}

TEST_F(OwnedWorkersTest, NoThreadIsAFailureNotAnException) {
  OwnedWorkers starved({L"starved group", std::chrono::seconds(1), [](std::function<void()>) -> std::thread {
                          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                        }});
  bool ran = false;
  EXPECT_FALSE(starved.Start([&] { ran = true; }));
  starved.JoinAll();
  EXPECT_FALSE(ran);
  EXPECT_NE(LogText().find("[starved group] thread not started"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace GAMELAUNCHER

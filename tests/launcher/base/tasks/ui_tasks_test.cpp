// UI tasks on real threads: the test thread is the UI thread, owns the owners and pumps messages;
// other threads post. A task whose owner went first never runs, and lets go of its captures on the
// UI thread.
#include "core/base/tasks/ui_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using kit::PumpUntil;

// Records the thread on which the last copy of a task's captures goes.
struct CaptureRelease {
  explicit CaptureRelease(std::atomic<DWORD>* into) : record(into) {}
  ~CaptureRelease() { *record = GetCurrentThreadId(); }
  std::atomic<DWORD>* record;
};

struct UiTasksTest : testing::Test {
  kit::TempWorld world;
};

TEST_F(UiTasksTest, TasksPostedFromOtherThreadsRunOnTheOwnersThreadInPostingOrder) {
  UiTaskOwner owner;
  ASSERT_EQ(owner.error(), 0u);
  std::vector<DWORD> ranOn;
  std::vector<int> order;
  std::atomic<DWORD> postedFrom{0};
  std::thread([&, poster = owner.poster()] {
    postedFrom = GetCurrentThreadId();
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(poster.Post([&, i] {
        ranOn.push_back(GetCurrentThreadId());
        order.push_back(i);
      }));
    }
  }).join();
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (DWORD thread : ranOn) EXPECT_EQ(thread, GetCurrentThreadId());
  EXPECT_NE(postedFrom.load(), GetCurrentThreadId());
}

TEST_F(UiTasksTest, ATaskQueuedWhenItsOwnerGoesNeverRunsAndLetsGoOfItsCapturesOnTheUiThread) {
  // Another owner of the thread keeps its message window, so the queued message still arrives.
  UiTaskOwner later;
  auto owner = std::make_unique<UiTaskOwner>();
  UiTaskPoster poster = owner->poster();
  std::atomic<DWORD> releasedOn{0};
  bool ran = false;
  std::thread([&] {
    EXPECT_TRUE(poster.Post([&ran, capture = std::make_shared<CaptureRelease>(&releasedOn)] { ran = true; }));
  }).join();
  owner.reset();  // the task is queued and not run yet: nothing was pumped
  EXPECT_EQ(releasedOn.load(), GetCurrentThreadId());

  // Posted after the dropped one: once it has run, the dropped one's message has been handled.
  bool laterRan = false;
  ASSERT_TRUE(later.poster().Post([&] { laterRan = true; }));
  ASSERT_TRUE(PumpUntil([&] { return laterRan; }));
  EXPECT_FALSE(ran);
}

TEST_F(UiTasksTest, PostsFromSeveralThreadsWhileTheOwnerGoesNeitherRunLateNorLeakTheirCaptures) {
  // Counts the tasks' captures that still exist.
  struct Capture {
    explicit Capture(std::atomic<int>* count) : live(count) { ++*live; }
    ~Capture() { --*live; }
    std::atomic<int>* live;
  };
  constexpr int kPosters = 4;
  UiTaskOwner later;  // keeps the thread's message window, so dropped tasks' messages still arrive
  auto owner = std::make_unique<UiTaskOwner>();
  const UiTaskPoster poster = owner->poster();
  std::atomic<int> live{0};
  std::atomic<int> ran{0};
  std::atomic<int> refused{0};
  bool ownerGone = false;  // the UI thread's own
  bool ranLate = false;
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  for (int i = 0; i < kPosters; ++i) {
    posters.emplace_back([&] {
      while (!stop) {
        auto capture = std::make_shared<Capture>(&live);
        if (!poster.Post([&, capture] {
              ranLate = ranLate || ownerGone;
              ++ran;
            })) {
          ++refused;
        }
      }
    });
  }
  const bool someRan = PumpUntil([&] { return ran > 0; });
  owner.reset();  // while the posters go on
  ownerGone = true;
  const bool someRefused = kit::WaitUntil([&] { return refused > 0; });
  stop = true;
  for (std::thread& thread : posters) thread.join();
  ASSERT_TRUE(someRan);
  ASSERT_TRUE(someRefused);
  bool laterRan = false;
  ASSERT_TRUE(later.poster().Post([&] { laterRan = true; }));
  ASSERT_TRUE(PumpUntil([&] { return laterRan; }));
  EXPECT_FALSE(ranLate);
  EXPECT_EQ(live.load(), 0);
}

TEST_F(UiTasksTest, PostsAfterTheOwnerIsGoneAreRefusedAndLetGoOfAtOnce) {
  UiTaskPoster poster;
  {
    UiTaskOwner owner;
    poster = owner.poster();
  }
  std::atomic<DWORD> releasedOn{0};
  std::atomic<DWORD> postedFrom{0};
  std::thread([&] {
    postedFrom = GetCurrentThreadId();
    EXPECT_FALSE(poster.Post([capture = std::make_shared<CaptureRelease>(&releasedOn)] {}));
    EXPECT_EQ(releasedOn.load(), postedFrom.load()) << "a refused task is not kept";
  }).join();
  EXPECT_FALSE(UiTaskPoster().Post([] {})) << "a poster of no owner";
}

TEST_F(UiTasksTest, AnOwnerWithoutAMessageWindowRefusesEveryPost) {
  // A window session cannot live under a plain file.
  world.SetEnv("DV_WIN32_ROOT", world.WriteFile("plain_file", "x") + "/win32");
  UiTaskOwner owner;
  EXPECT_NE(owner.error(), 0u);
  EXPECT_FALSE(owner.poster().Post([] {}));
}

}  // namespace
}  // namespace GAMELAUNCHER

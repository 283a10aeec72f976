// The runner on real threads: the test thread owns the runners and pumps their messages.
#include "core/base/tasks/thread_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "tasks/hidden_windows.h"

namespace GAMELAUNCHER {
namespace {

using kit::PumpUntil;
using std::chrono::milliseconds;
using test::HiddenWindowCount;
using test::HiddenWindowOf;

struct ThreadTimerTest : testing::Test {
  kit::TempWorld world;
};

TEST_F(ThreadTimerTest, TaskPostedFromAnotherThreadRunsOnTheOwner) {
  auto runner = std::make_shared<ThreadTimer>();
  EXPECT_EQ(runner->owner(), GetCurrentThreadId());
  std::atomic<DWORD> ranOn{0};
  std::atomic<DWORD> postedFrom{0};
  std::thread poster([&] {
    postedFrom = GetCurrentThreadId();
    EXPECT_TRUE(runner->Post(0, [&] { ranOn = GetCurrentThreadId(); }));
  });
  poster.join();
  ASSERT_TRUE(PumpUntil([&] { return ranOn.load() != 0; }));
  EXPECT_EQ(ranOn.load(), GetCurrentThreadId());
  EXPECT_NE(ranOn.load(), postedFrom.load());
}

TEST_F(ThreadTimerTest, ImmediateTasksRunInPostingOrderAndMayPostMore) {
  ThreadTimer runner;
  std::vector<int> order;
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(runner.Post(0, [&, i] {
      order.push_back(i);
      // A task posts a further task: no lock of the runner is held while it runs.
      if (i == 1) {
        EXPECT_TRUE(runner.Post(0, [&] { order.push_back(6); }));
      }
    }));
  }
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 6; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ThreadTimerTest, DelayedTaskRunsOnceAfterItsDelay) {
  ThreadTimer runner;
  int runs = 0;
  bool marker = false;
  auto posted = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration waited{};
  ASSERT_TRUE(runner.Post(300, [&] {
    ++runs;
    waited = std::chrono::steady_clock::now() - posted;
  }));
  ASSERT_TRUE(runner.Post(700, [&] { marker = true; }));
  ASSERT_TRUE(PumpUntil([&] { return marker; }));
  EXPECT_EQ(runs, 1);
  EXPECT_GE(waited, milliseconds(300));
}

TEST_F(ThreadTimerTest, CancelledTasksNeverRun) {
  ThreadTimer runner;
  int cancelledRuns = 0;
  ASSERT_TRUE(runner.Post(300, [&] { ++cancelledRuns; }));
  ASSERT_TRUE(runner.Post(0, [&] { ++cancelledRuns; }));
  runner.CancelAll();
  bool marker = false;
  ASSERT_TRUE(runner.Post(500, [&] { marker = true; }));
  ASSERT_TRUE(PumpUntil([&] { return marker; }));
  EXPECT_EQ(cancelledRuns, 0);
}

TEST_F(ThreadTimerTest, CancelledTaskLetsGoOfItsCapturesOutsideTheLock) {
  // Dropping the task destroys the runner it holds, whose destructor takes the runners' lock.
  auto runner = std::make_unique<ThreadTimer>();
  auto held = std::make_shared<ThreadTimer>();
  ASSERT_TRUE(runner->Post(10000, [held] {}));
  std::weak_ptr<ThreadTimer> watch = held;
  held.reset();
  runner->CancelAll();
  EXPECT_TRUE(watch.expired());

  ASSERT_TRUE(runner->Post(10000, [inner = std::make_shared<ThreadTimer>()] {}));
  runner.reset();  // cancels in its destructor
  EXPECT_EQ(HiddenWindowCount(GetCurrentThreadId()), 0);
}

// A thread posts without pause while the owner's queue is full of waiting tasks, as a partner
// library's callbacks did: every task runs once, in posting order, and the owner keeps running
// them as they come, while each task's runner forgets it as it runs (nothing is swept on a post).
TEST_F(ThreadTimerTest, PostsIntoAQueueFullOfWaitingTasksRunOnceInOrderAndTheOwnerKeepsUp) {
  constexpr int kFlood = 50000;
  ThreadTimer runner;
  std::vector<int> ran;
  ran.reserve(kFlood);
  std::atomic<int> posted{0};
  std::thread flooder([&] {
    for (int next = 0; next < kFlood;) {
      // Refused while the owner's queue is full: tried again at once.
      if (runner.Post(0, [&ran, next] { ran.push_back(next); })) posted = ++next;
    }
  });
  // The queue fills up with waiting tasks before the owner takes any.
  ASSERT_TRUE(kit::WaitUntil([&] { return posted.load() >= 9000; }, std::chrono::seconds(120)));
  const bool keptUp = PumpUntil([&] { return ran.size() == static_cast<std::size_t>(kFlood); }, std::chrono::seconds(300));
  flooder.join();

  ASSERT_TRUE(keptUp) << ran.size() << " of " << kFlood << " tasks ran";
  for (int i = 0; i < kFlood; ++i) {
    ASSERT_EQ(ran[static_cast<std::size_t>(i)], i) << "out of order, lost or run twice";
  }
  // Nothing is left waiting for the runner: a cancel drops nothing that ran, and later posts run.
  runner.CancelAll();
  bool after = false;
  ASSERT_TRUE(runner.Post(0, [&] { after = true; }));
  EXPECT_TRUE(PumpUntil([&] { return after; }));
}

TEST_F(ThreadTimerTest, RunnersOfOneThreadShareAWindowTheLastDestroysIt) {
  DWORD self = GetCurrentThreadId();
  auto first = std::make_unique<ThreadTimer>();
  auto second = std::make_unique<ThreadTimer>();
  EXPECT_EQ(HiddenWindowCount(self), 1);
  first.reset();
  EXPECT_EQ(HiddenWindowCount(self), 1);
  bool ran = false;
  ASSERT_TRUE(second->Post(0, [&] { ran = true; }));
  EXPECT_TRUE(PumpUntil([&] { return ran; }));
  second.reset();
  EXPECT_EQ(HiddenWindowCount(self), 0);
}

TEST_F(ThreadTimerTest, DestroyedOnAnotherThreadItAsksTheOwnerToStopTimersAndDestroyTheWindow) {
  auto runner = std::make_unique<ThreadTimer>();
  HWND hwnd = HiddenWindowOf(GetCurrentThreadId());
  ASSERT_NE(hwnd, nullptr);
  bool ran = false;
  ASSERT_TRUE(runner->Post(10000, [&] { ran = true; }));
  std::thread([&] { runner.reset(); }).join();

  // The owner's queue now holds the task's start, then the stop of its timer and the window's end.
  std::vector<MSG> seen;
  ASSERT_TRUE(PumpUntil([&] {
    MSG msg;
    while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) {
      seen.push_back(msg);
      DispatchMessageW(&msg);
    }
    return !IsWindow(hwnd);
  }));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, WM_USER + 100u);
  EXPECT_EQ(seen[0].lParam, 10000);
  EXPECT_EQ(seen[1].message, WM_USER + 102u);
  EXPECT_EQ(seen[1].wParam, seen[0].wParam);
  EXPECT_EQ(seen[2].message, WM_USER + 104u);
  EXPECT_FALSE(ran);
}

TEST_F(ThreadTimerTest, PostFailsOnceTheOwnerThreadIsGone) {
  std::unique_ptr<ThreadTimer> runner;
  std::thread([&] { runner = std::make_unique<ThreadTimer>(); }).join();
  auto captured = std::make_shared<int>(0);
  EXPECT_FALSE(runner->Post(0, [captured] {}));
  EXPECT_EQ(captured.use_count(), 1);
  runner.reset();
}

TEST_F(ThreadTimerTest, FailuresAreWindowsErrorCodesNotExceptions) {
  // A window session cannot live under a plain file.
  world.SetEnv("DV_WIN32_ROOT", world.WriteFile("plain_file", "x") + "/win32");
  {
    ThreadTimer windowless;
    EXPECT_NE(windowless.error(), 0u);
    bool ran = false;
    EXPECT_FALSE(windowless.Post(0, [&] { ran = true; })) << "a runner without a window takes no task";
  }
  // The failure left nothing behind: the thread's next runner makes its window and works.
  world.SetEnv("DV_WIN32_ROOT", world.Path("win32"));
  ThreadTimer runner;
  EXPECT_EQ(runner.error(), 0u);
  bool ran = false;
  ASSERT_TRUE(runner.Post(0, [&] { ran = true; }));
  EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

// Completion routines that keep coming for a while: each one, run on the owner thread, has the
// runner queue the next for the following tick, until keepGoingFor has passed since the start.
struct RoutineChain {
  ThreadTimer* runner;
  std::chrono::steady_clock::time_point start;
  milliseconds keepGoingFor;
  std::vector<DWORD> threads;
  std::chrono::steady_clock::time_point lastRun;

  static void WINAPI Run(ULONG_PTR parameter) {
    auto* chain = reinterpret_cast<RoutineChain*>(parameter);
    chain->threads.push_back(GetCurrentThreadId());
    chain->lastRun = std::chrono::steady_clock::now();
    if (chain->lastRun - chain->start < chain->keepGoingFor) {
      chain->runner->Post(0, [parameter] { QueueUserAPC(Run, GetCurrentThread(), parameter); });
    }
  }
};

TEST_F(ThreadTimerTest, IoPollingRunsTheOwnersCompletionRoutinesWhileTheyComeThenStopsWhenIdle) {
  ThreadTimer runner;
  constexpr milliseconds kIdleLimit{200};
  runner.SetIoIdleLimit(kIdleLimit);
  HWND hwnd = HiddenWindowOf(GetCurrentThreadId());
  ASSERT_NE(hwnd, nullptr);

  RoutineChain chain{&runner, std::chrono::steady_clock::now(), 2 * kIdleLimit, {}, {}};
  ASSERT_NE(QueueUserAPC(RoutineChain::Run, GetCurrentThread(), reinterpret_cast<ULONG_PTR>(&chain)), 0u);
  // The message loop alone is not an alertable wait.
  bool pumped = false;
  ASSERT_TRUE(runner.Post(0, [&] { pumped = true; }));
  ASSERT_TRUE(PumpUntil([&] { return pumped; }));
  EXPECT_TRUE(chain.threads.empty());

  chain.start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PostMessageW(hwnd, ThreadTimer::kStartIoPolling, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return GetPropW(hwnd, L"COMPLETE_TIMER") != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return GetPropW(hwnd, L"COMPLETE_TIMER") == nullptr; }));
  // Polling went on past the idle limit while routines kept running, and stopped once they ended.
  EXPECT_GE(chain.lastRun - chain.start, chain.keepGoingFor);
  EXPECT_EQ(GetPropW(hwnd, L"IO_TIME"), nullptr);
  ASSERT_FALSE(chain.threads.empty());
  EXPECT_EQ(chain.threads, std::vector<DWORD>(chain.threads.size(), GetCurrentThreadId()));
}

}  // namespace
}  // namespace GAMELAUNCHER

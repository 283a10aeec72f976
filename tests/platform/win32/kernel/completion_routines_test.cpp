// Completion routines: queued to a thread, run only by that thread's alertable waits.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "kernel/deadline.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

// What the routines saw: their parameters in the order they ran, and the threads they ran on.
struct Runs {
  std::mutex lock;
  std::vector<ULONG_PTR> parameters;
  std::vector<DWORD> threads;

  static Runs* current;
  static void WINAPI Record(ULONG_PTR parameter) {
    std::lock_guard<std::mutex> guard(current->lock);
    current->parameters.push_back(parameter);
    current->threads.push_back(GetCurrentThreadId());
  }
  // Queues Record(parameter + 1) to the running thread from inside a routine.
  static void WINAPI RecordAndQueueNext(ULONG_PTR parameter) {
    Record(parameter);
    QueueUserAPC(Record, GetCurrentThread(), parameter + 1);
  }
};
Runs* Runs::current = nullptr;

struct CompletionRoutines : testing::Test {
  CompletionRoutines() { Runs::current = &runs; }
  ~CompletionRoutines() override { Runs::current = nullptr; }

  kit::TempWorld world;
  Runs runs;
};

// A thread that waits (not alertably) for go, then sleeps alertably once and returns the result.
struct AlertableWorker {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD sleepMs = INFINITE;
  std::atomic<size_t> ranBeforeSleep{0};
  std::atomic<bool> sleeping{false};

  static DWORD WINAPI Main(LPVOID self) {
    auto* worker = static_cast<AlertableWorker*>(self);
    if (WaitForSingleObject(worker->go, kDeadlineMs) != WAIT_OBJECT_0) return 1;
    {
      std::lock_guard<std::mutex> guard(Runs::current->lock);
      worker->ranBeforeSleep = Runs::current->parameters.size();
    }
    worker->sleeping = true;
    return SleepEx(worker->sleepMs, TRUE);
  }
  ~AlertableWorker() { CloseHandle(go); }
};

DWORD ExitCodeAfterEnd(HANDLE thread) {
  DWORD code = 0;
  if (WaitForSingleObject(thread, kDeadlineMs) != WAIT_OBJECT_0 || !GetExitCodeThread(thread, &code)) return 0;
  return code;
}

TEST_F(CompletionRoutines, RunInOrderOnTheirThreadDuringItsAlertableWaitOnly) {
  AlertableWorker worker;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, AlertableWorker::Main, &worker, 0, &id);
  ASSERT_NE(thread, nullptr);
  for (ULONG_PTR parameter : {1, 2, 3}) EXPECT_NE(QueueUserAPC(Runs::Record, thread, parameter), 0u);
  SetEvent(worker.go);

  EXPECT_EQ(ExitCodeAfterEnd(thread), WAIT_IO_COMPLETION);
  EXPECT_EQ(worker.ranBeforeSleep.load(), 0u);  // the wait for go was not alertable
  EXPECT_EQ(runs.parameters, (std::vector<ULONG_PTR>{1, 2, 3}));
  EXPECT_EQ(runs.threads, (std::vector<DWORD>{id, id, id}));
  CloseHandle(thread);
}

TEST_F(CompletionRoutines, RoutineQueuedDuringTheWaitEndsIt) {
  AlertableWorker worker;
  SetEvent(worker.go);
  // Far longer than the test's deadline: only the routine can end the sleep in time.
  worker.sleepMs = 10 * kDeadlineMs;
  HANDLE thread = CreateThread(nullptr, 0, AlertableWorker::Main, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return worker.sleeping.load(); }));
  EXPECT_NE(QueueUserAPC(Runs::Record, thread, 7), 0u);
  EXPECT_EQ(ExitCodeAfterEnd(thread), WAIT_IO_COMPLETION);
  EXPECT_EQ(runs.parameters, (std::vector<ULONG_PTR>{7}));
  CloseHandle(thread);
}

TEST_F(CompletionRoutines, OwnThreadRunsThemInAZeroLengthAlertableSleep) {
  ASSERT_NE(QueueUserAPC(Runs::RecordAndQueueNext, GetCurrentThread(), 10), 0u);
  EXPECT_EQ(SleepEx(0, FALSE), 0u);
  EXPECT_TRUE(runs.parameters.empty());

  EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
  // The routine queued by the first ran in the same wait.
  EXPECT_EQ(runs.parameters, (std::vector<ULONG_PTR>{10, 11}));
  EXPECT_EQ(runs.threads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));

  EXPECT_EQ(SleepEx(0, TRUE), 0u);
  EXPECT_EQ(SleepEx(20, TRUE), 0u);
  EXPECT_EQ(runs.parameters.size(), 2u);
}

TEST_F(CompletionRoutines, EndedThreadsAndWrongHandlesAreRefused) {
  AlertableWorker worker;
  SetEvent(worker.go);
  worker.sleepMs = 0;
  HANDLE thread = CreateThread(nullptr, 0, AlertableWorker::Main, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(ExitCodeAfterEnd(thread), 0u);
  EXPECT_EQ(QueueUserAPC(Runs::Record, thread, 1), 0u);
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  CloseHandle(thread);

  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  struct Case {
    const char* name;
    PAPCFUNC routine;
    HANDLE thread;
    DWORD error;
  } cases[] = {
      {"closed handle", Runs::Record, thread, ERROR_INVALID_HANDLE},
      {"not a thread", Runs::Record, event, ERROR_INVALID_HANDLE},
      {"null handle", Runs::Record, nullptr, ERROR_INVALID_HANDLE},
      {"no routine", nullptr, GetCurrentThread(), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QueueUserAPC(c.routine, c.thread, 1), 0u);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(runs.parameters.empty());
  CloseHandle(event);
}

}  // namespace

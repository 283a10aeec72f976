// Threads and the waits that are not about one kind of kernel object.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "kernel/deadline.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

// A thread that records its id, waits until told to go, and returns a code.
struct Worker {
  // Manual-reset event, so once set it stays signalled. SuspendedUntilResumed sets it before the
  // thread exists, and Main's wait still succeeds. The destructor closes it.
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Written by the worker thread and read only after the thread's handle has signalled, so the
  // value compared with CreateThread's id is the thread's own.
  std::atomic<DWORD> seenId{0};
  // Stays false while the thread is created suspended; the test reads it to show Main has not
  // begun.
  std::atomic<bool> started{false};

  // Returns 42 only when go is set within kDeadlineMs, otherwise 1, so the exit code tells the
  // test whether the release reached the thread.
  static DWORD WINAPI Main(LPVOID self) {
    auto* worker = static_cast<Worker*>(self);
    worker->seenId = GetCurrentThreadId();
    worker->started = true;
    return WaitForSingleObject(worker->go, kDeadlineMs) == WAIT_OBJECT_0 ? 42 : 1;
  }
  ~Worker() { CloseHandle(go); }
};

// Checks a running thread's handle and exit code before and after it is let go. While blocked on
// go, the exit code reads STILL_ACTIVE and a zero wait times out. Once the handle signals, the
// exit code is Main's 42.
TEST(Threads, RunReportAndEnd) {
  kit::TempWorld world;
  Worker worker;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Worker::Main, &worker, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A zero timeout only polls: the thread is blocked on go, so its handle is not yet signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

  SetEvent(worker.go);
  // The thread handle signals when Main returns. Waiting here also orders the reads of seenId and
  // the exit code after the thread's writes.
  EXPECT_EQ(WaitForSingleObject(thread, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_EQ(worker.seenId.load(), id);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, SuspendedUntilResumed) {
  kit::TempWorld world;
  Worker worker;
  // go is set before the thread exists, so once resumed Main returns at once.
  SetEvent(worker.go);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Worker::Main, &worker, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);  // known before the thread runs
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(worker.started.load());
  // ResumeThread returns the previous suspend count: 1 for a thread made with CREATE_SUSPENDED,
  // which this call brings to 0.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_TRUE(worker.started.load());
  // On a thread that has already ended, the previous count is 0.
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning) {
  kit::TempWorld world;
  // Both events are manual-reset. done lets the test see the thread's work without holding the
  // thread handle.
  struct Relay {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  } relay;
  // A captureless lambda converts to the plain function pointer CreateThread takes.
  auto main = [](LPVOID argument) -> DWORD {
    auto* r = static_cast<Relay*>(argument);
    if (WaitForSingleObject(r->go, kDeadlineMs) != WAIT_OBJECT_0) return 1;
    SetEvent(r->done);
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, main, &relay, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The handle is closed before go is set, so done can only become signalled if the thread kept
  // running after the close.
  EXPECT_TRUE(CloseHandle(thread));
  SetEvent(relay.go);
  EXPECT_EQ(WaitForSingleObject(relay.done, kDeadlineMs), WAIT_OBJECT_0);
  CloseHandle(relay.go);
  CloseHandle(relay.done);
}

TEST(Threads, TerminateIsRefusedAndTheThreadGoesOn) {
  kit::TempWorld world;
  Worker worker;
  HANDLE thread = CreateThread(nullptr, 0, Worker::Main, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Termination is expected to be refused with ERROR_NOT_SUPPORTED, leaving the thread to end
  // normally with 42 once go is set.
  EXPECT_FALSE(TerminateThread(thread, static_cast<DWORD>(-1)));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(worker.go);
  EXPECT_EQ(WaitForSingleObject(thread, kDeadlineMs), WAIT_OBJECT_0);
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);
}

TEST(Threads, BadArgumentsAndHandles) {
  kit::TempWorld world;
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // A null handle, INVALID_HANDLE_VALUE and a live handle of the wrong kind, an event, must all
  // fail as invalid for the thread calls.
  for (HANDLE handle : {HANDLE{}, INVALID_HANDLE_VALUE, event}) {
    DWORD code = 0;
    // ResumeThread reports failure as (DWORD)-1, since its success value is a count.
    EXPECT_EQ(ResumeThread(handle), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetExitCodeThread(handle, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(TerminateThread(handle, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  CloseHandle(event);
}

TEST(Waits, AThreadEndingWakesAWaitForAny) {
  kit::TempWorld world;
  Worker worker;
  HANDLE thread = CreateThread(nullptr, 0, Worker::Main, &worker, 0, nullptr);
  HANDLE never = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The thread sits at index 1, so WAIT_OBJECT_0 + 1 names it; never stays unsignalled.
  HANDLE both[] = {never, thread};
  SetEvent(worker.go);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kDeadlineMs), WAIT_OBJECT_0 + 1);
  CloseHandle(thread);
  CloseHandle(never);
}

TEST(Waits, ForAnyTakesTheFirstSignalledOfUpToSixtyFour) {
  kit::TempWorld world;
  std::vector<HANDLE> events;
  // Auto-reset events: a wait-for-any resets only the one it reports, so each call below consumes
  // one signal.
  for (DWORD i = 0; i < MAXIMUM_WAIT_OBJECTS; ++i) events.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  SetEvent(events[63]);
  SetEvent(events[40]);
  // With 40 and 63 both set, the lowest index is reported and reset. The next call then reports
  // 63, and the third finds none and times out at once.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, events.data(), FALSE, 0), WAIT_OBJECT_0 + 40);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, events.data(), FALSE, 0), WAIT_OBJECT_0 + 63);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, events.data(), FALSE, 0), WAIT_TIMEOUT);
  for (HANDLE event : events) CloseHandle(event);
}

// Takes the mutex, says so, and releases it when told.
DWORD WINAPI HoldUntilSet(LPVOID handles) {
  // The array must outlive the thread; the test waits on holder before its handles go out of
  // scope.
  auto* objects = static_cast<HANDLE*>(handles);  // mutex, release, taken
  // A zero-time take, which succeeds because the mutex is created unowned. The exit codes 1 to 3
  // say which step failed.
  if (WaitForSingleObject(objects[0], 0) != WAIT_OBJECT_0) return 1;
  SetEvent(objects[2]);
  if (WaitForSingleObject(objects[1], kDeadlineMs) != WAIT_OBJECT_0) return 2;
  // Only the owning thread may release the mutex, so the release happens here rather than in the
  // test.
  return ReleaseMutex(objects[0]) ? 0 : 3;
}

TEST(Waits, ForAllTakesNothingUntilEverythingIsSignalled) {
  kit::TempWorld world;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE taken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE shared[] = {mutex, release, taken};
  HANDLE holder = CreateThread(nullptr, 0, HoldUntilSet, shared, 0, nullptr);
  // Waiting for taken guarantees the holder owns the mutex before the wait-for-all below.
  ASSERT_EQ(WaitForSingleObject(taken, kDeadlineMs), WAIT_OBJECT_0);

  HANDLE ready = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE all[] = {ready, mutex};
  // ready is signalled but the mutex is held by the other thread, so wait-for-all times out
  // without taking either object.
  EXPECT_EQ(WaitForMultipleObjects(2, all, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_OBJECT_0);  // the auto-reset event was left alone
  // The zero wait just above consumed ready's signal, so it is set again before the real wait.
  SetEvent(ready);

  // The holder releases the mutex, after which both objects are signalled together.
  SetEvent(release);
  // Wait-for-all takes every object at once: this thread now owns the mutex and the auto-reset
  // ready is reset, as the next line checks.
  EXPECT_EQ(WaitForMultipleObjects(2, all, TRUE, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_TIMEOUT);
  // The mutex was acquired by the wait above, so this thread may release it.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(holder, kDeadlineMs), WAIT_OBJECT_0);
  for (HANDLE handle : {mutex, release, taken, ready, holder}) CloseHandle(handle);
}

TEST(Waits, TimeOutAndBadArguments) {
  kit::TempWorld world;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // A file mapping cannot be waited on, so the last case expects it to fail as an invalid handle.
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
  // Sixty-five copies of one handle; each case's count picks how many of them are passed.
  std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, event);
  struct Case {
    const char* what;
    DWORD count;
    const HANDLE* handles;
    DWORD error;
  } cases[] = {
      {"no handles", 0, many.data(), ERROR_INVALID_PARAMETER},
      {"too many", MAXIMUM_WAIT_OBJECTS + 1, many.data(), ERROR_INVALID_PARAMETER},
      {"null array", 1, nullptr, ERROR_INVALID_PARAMETER},
      {"not a handle", 1, &INVALID_HANDLE_VALUE, ERROR_INVALID_HANDLE},
      {"a mapping", 1, &mapping, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Every case returns WAIT_FAILED, and the reason is read from the last error.
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, FALSE, 0), WAIT_FAILED) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  CloseHandle(event);
  CloseHandle(mapping);
}

}  // namespace

/*
 * Runs Windows-style threads on detached pthreads. CreateThread builds a ThreadObject, starts the
 * thread with a heap copy of its shared_ptr, and waits until the thread publishes its id before
 * returning a handle. A suspended thread blocks on the object's condition variable until Resume
 * brings the count to zero. When the routine returns, the thread closes its APC queue, abandons
 * its mutexes, records its exit code, marks itself finished and notifies every session, so waits
 * on the handle wake up.
 */
#include "win32/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "internal/kernel/apc_queue.h"
#include "internal/kernel/mutex_owner.h"
#include "internal/kernel/session.h"
#include "internal/kernel/waitable.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

class ThreadObject : public Waitable {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
      : start_(start), parameter_(parameter), suspendCount_(suspended ? 1 : 0) {}

  // Becomes signalled only once finished_ is set at the very end of Run.
  bool IsSignalled() override { return finished_.load(); }

  // Runs on the new thread: publishes its id, waits while suspended, runs the routine.
  void Run() {
    {
      std::unique_lock<std::mutex> guard(lock_);
      id_ = static_cast<DWORD>(gettid());
      changed_.notify_all();
      changed_.wait(guard, [this] { return suspendCount_ == 0; });
    }
    AdoptApcQueue(apcQueue_);
    DWORD code = start_(parameter_);
    apcQueue_->Close();
    // As on Windows, the mutexes a thread leaves behind are abandoned before it counts as ended.
    AbandonMutexesOfThisThread();
    // The exit code is stored before finished_, so a reader that sees the thread finished also
    // sees its code; the notify then wakes waits to re-check.
    exitCode_.store(code);
    finished_.store(true);
    Session::NotifyEverySession();
  }

  DWORD WaitForId() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return id_ != 0; });
    return id_;
  }

  // Returns the count before the call: a thread created suspended returns 1 and starts, and a
  // later call returns 0 and changes nothing.
  DWORD Resume() {
    std::lock_guard<std::mutex> guard(lock_);
    DWORD previous = suspendCount_;
    if (suspendCount_ > 0 && --suspendCount_ == 0) changed_.notify_all();
    return previous;
  }

  DWORD exitCode() const { return finished_.load() ? exitCode_.load() : STILL_ACTIVE; }
  ApcQueue& apcQueue() { return *apcQueue_; }

 private:
  LPTHREAD_START_ROUTINE start_;
  LPVOID parameter_;
  const std::shared_ptr<ApcQueue> apcQueue_ = std::make_shared<ApcQueue>();
  std::mutex lock_;
  std::condition_variable changed_;
  DWORD suspendCount_;
  DWORD id_ = 0;
  std::atomic<DWORD> exitCode_{STILL_ACTIVE};
  std::atomic<bool> finished_{false};
};

void* ThreadMain(void* argument) {
  // Takes ownership of the heap shared_ptr from StartThread, keeping the object alive until Run
  // returns.
  std::unique_ptr<std::shared_ptr<ThreadObject>> thread(static_cast<std::shared_ptr<ThreadObject>*>(argument));
  (*thread)->Run();
  return nullptr;
}

// Starts a detached thread that keeps its object alive while it runs.
bool StartThread(const std::shared_ptr<ThreadObject>& thread, SIZE_T stackSize) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  size_t defaultSize = 0;
  // A requested stack size is used only when it is larger than the default; smaller requests keep
  // the default.
  if (stackSize > 0 && pthread_attr_getstacksize(&attributes, &defaultSize) == 0 && stackSize > defaultSize) {
    pthread_attr_setstacksize(&attributes, stackSize);
  }
  auto* argument = new std::shared_ptr<ThreadObject>(thread);
  pthread_t id;
  bool started = pthread_create(&id, &attributes, ThreadMain, argument) == 0;
  pthread_attr_destroy(&attributes);
  // The heap reference is freed here only when no thread took ownership of it.
  if (!started) delete argument;
  return started;
}

// The value Windows gives the pseudo handle; the handle table never hands it out.
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

}  // namespace
}  // namespace win32_impl

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  using namespace win32_impl;
  // CREATE_SUSPENDED is the only creation flag accepted.
  if (!start || (creationFlags & ~CREATE_SUSPENDED) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
  if (!StartThread(thread, stackSize)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Blocks until Run has stored gettid(), which also makes the id match GetCurrentThreadId on that
  // thread.
  DWORD id = thread->WaitForId();
  if (threadId) *threadId = id;
  return AddHandle(thread);
}

DWORD ResumeThread(HANDLE thread) {
  auto object = win32_impl::FindHandleOf<win32_impl::ThreadObject>(thread);
  // (DWORD)-1 is the failure result for a handle that is not a thread.
  if (!object) return static_cast<DWORD>(-1);
  return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = win32_impl::FindHandleOf<win32_impl::ThreadObject>(thread);
  if (!object) return FALSE;
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->exitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

HANDLE GetCurrentThread() { return win32_impl::kCurrentThread; }

DWORD QueueUserAPC(PAPCFUNC routine, HANDLE thread, ULONG_PTR parameter) {
  using namespace win32_impl;
  if (!routine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool queued = false;
  // The pseudo handle is not in the handle table, so it is matched here and routed to the calling
  // thread's queue.
  if (thread == kCurrentThread) {
    queued = CurrentApcQueue()->Add(routine, parameter);
  } else {
    auto object = FindHandleOf<ThreadObject>(thread);
    if (!object) return 0;
    queued = object->apcQueue().Add(routine, parameter);
  }
  // Add refuses once the target's queue has been closed, which Run does after the routine returns.
  if (!queued) SetLastError(ERROR_GEN_FAILURE);
  return queued ? 1 : 0;
}

BOOL TerminateThread(HANDLE thread, DWORD) {
  // The handle is checked so a bad handle fails differently from the unsupported operation.
  if (!win32_impl::FindHandleOf<win32_impl::ThreadObject>(thread)) return FALSE;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

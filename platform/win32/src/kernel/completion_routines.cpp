/*
 * Makes SleepEx alertable over the calling thread's APC queue. Queued routines run at once and end
 * the sleep with WAIT_IO_COMPLETION; otherwise the thread waits until a routine arrives or the
 * time runs out.
 */
#include "win32/completion_routines.h"

#include <chrono>

#include "internal/kernel/apc_queue.h"
#include "win32/time.h"

DWORD SleepEx(DWORD milliseconds, BOOL alertable) {
  if (!alertable) {
    Sleep(milliseconds);
    return 0;
  }
  std::shared_ptr<win32_impl::ApcQueue> queue = win32_impl::CurrentApcQueue();
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (milliseconds != INFINITE) deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (queue->RunAll()) return WAIT_IO_COMPLETION;
    if (milliseconds == 0) {
      Sleep(0);
      return 0;
    }
    // A false wait means the deadline passed with nothing queued.
    if (!queue->WaitForRoutine(deadline)) return 0;
  }
}

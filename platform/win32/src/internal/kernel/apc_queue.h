// The completion routines queued to one thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "win32/completion_routines.h"

namespace win32_impl {

class ApcQueue {
 public:
  // From any thread; false once the thread has ended.
  bool Add(PAPCFUNC routine, ULONG_PTR parameter);
  // On the owning thread: runs routines, one at a time and outside the lock, until none is left
  // (those they queue included); true when one ran.
  bool RunAll();
  // On the owning thread: true once a routine is waiting, false when the deadline (none:
  // forever) passed first.
  bool WaitForRoutine(std::optional<std::chrono::steady_clock::time_point> deadline);
  // The thread has ended: what is queued is dropped and later additions are refused.
  void Close();

 private:
  std::mutex lock_;
  std::condition_variable added_;
  std::deque<std::pair<PAPCFUNC, ULONG_PTR>> routines_;
  bool closed_ = false;
};

// The calling thread's queue, made on first use.
std::shared_ptr<ApcQueue> CurrentApcQueue();
// Makes the queue the calling thread's, for a thread whose handle holds it (CreateThread).
void AdoptApcQueue(std::shared_ptr<ApcQueue> queue);

}  // namespace win32_impl

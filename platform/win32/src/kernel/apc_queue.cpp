/*
 * Keeps one queue of asynchronous procedure calls per thread. Other threads add routines to it,
 * and the owning thread runs them in order through RunAll or blocks in WaitForRoutine until one
 * arrives. A thread gets its queue on first use, or one handed over through AdoptApcQueue. A
 * closed queue refuses new routines and drops the ones still pending.
 */
#include "internal/kernel/apc_queue.h"

namespace win32_impl {
namespace {

thread_local std::shared_ptr<ApcQueue> t_queue;

}  // namespace

bool ApcQueue::Add(PAPCFUNC routine, ULONG_PTR parameter) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return false;
    routines_.emplace_back(routine, parameter);
  }
  // Waiters are woken after the lock is released, so a woken waiter does not block on it at once.
  added_.notify_all();
  return true;
}

// Each routine runs outside the lock, so it may add further routines, which the same loop then
// runs. Returns whether any routine ran.
bool ApcQueue::RunAll() {
  bool ran = false;
  for (;;) {
    std::pair<PAPCFUNC, ULONG_PTR> next;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (routines_.empty()) return ran;
      next = routines_.front();
      routines_.pop_front();
    }
    next.first(next.second);
    ran = true;
  }
}

bool ApcQueue::WaitForRoutine(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock<std::mutex> guard(lock_);
  auto waiting = [this] { return !routines_.empty(); };
  if (!deadline) {
    added_.wait(guard, waiting);
    return true;
  }
  return added_.wait_until(guard, *deadline, waiting);
}

void ApcQueue::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  closed_ = true;
  routines_.clear();
}

std::shared_ptr<ApcQueue> CurrentApcQueue() {
  if (!t_queue) t_queue = std::make_shared<ApcQueue>();
  return t_queue;
}

void AdoptApcQueue(std::shared_ptr<ApcQueue> queue) { t_queue = std::move(queue); }

}  // namespace win32_impl

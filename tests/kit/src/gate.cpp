/*
 * A one-way gate for threads: Wait blocks until Open is called or a deadline passes, counting each
 * arrival. Once opened, the gate stays open, so later waits return true at once.
 */
#include "kit/gate.h"

namespace kit {

void Gate::Open() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
  }
  opened_.notify_all();
}

bool Gate::Wait(std::chrono::milliseconds deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A waiter is counted before it waits, so one that times out still counts.
  ++arrivals_;
  return opened_.wait_for(lock, deadline, [this] { return open_; });
}

int Gate::arrivals() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return arrivals_;
}

}  // namespace kit

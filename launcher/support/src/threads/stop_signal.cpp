#include "support/threads/stop_signal.h"

namespace GAMELAUNCHER {

void StopSignal::Request() {
  {
    // Under the lock, so that a wait between its look at the flag and its sleep is not missed.
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
  }
  wake_.notify_all();
}

void StopSignal::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requested_ = false;
}

bool StopSignal::WaitFor(Clock::duration time) const { return WaitUntil(Clock::now() + time); }

bool StopSignal::WaitUntil(Clock::time_point until) const {
  Lock lock(mutex_);
  return wake_.wait_until(lock, until, [this] { return requested(); });
}

}  // namespace GAMELAUNCHER

// A stop request that a worker looks at and waits on: Request wakes every wait at once. Its lock
// may also guard what a worker waits for besides the request (a queue, a flag), so that a change
// and the request wake one and the same wait.
//
// Thread rules: every member may be used from any thread. Request and Wake call nothing; the
// condition a wait is given runs under the signal's lock and must only read.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace GAMELAUNCHER {

class StopSignal {
 public:
  using Lock = std::unique_lock<std::mutex>;
  using Clock = std::chrono::steady_clock;

  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void Request();
  // Takes the request back, for the next run of a worker.
  void Clear();
  bool requested() const { return requested_.load(); }
  // For calls that look at a flag while they work.
  const std::atomic<bool>& flag() const { return requested_; }

  // True when stop was requested before the time passed.
  bool WaitFor(Clock::duration time) const;
  bool WaitUntil(Clock::time_point until) const;

  // The lock for what waits watch besides the request; Wake after changing it.
  Lock Guard() const { return Lock(mutex_); }
  void Wake() const { wake_.notify_all(); }
  // Under lock (from Guard): waits until ready() holds or stop is requested; true when ready()
  // holds and stop was not requested.
  template <class Ready>
  bool Wait(Lock& lock, Ready ready) const {
    wake_.wait(lock, [&] { return requested() || ready(); });
    return !requested();
  }
  // As Wait, also ending when the time comes.
  template <class Ready>
  bool WaitUntil(Lock& lock, Clock::time_point until, Ready ready) const {
    wake_.wait_until(lock, until, [&] { return requested() || ready(); });
    return !requested() && ready();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  std::atomic<bool> requested_{false};
};

}  // namespace GAMELAUNCHER

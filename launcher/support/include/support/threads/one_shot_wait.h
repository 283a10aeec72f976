// One answer awaited with a bound: the waiter opens the wait, any thread may answer it once, and
// the waiter takes the answer, or nothing when the bound passed first. An answer while no wait is
// open (before Begin, after End) is dropped, so a late answer never reaches a waiter that gave up.
//
// Thread rules: every member may be used from any thread; one waiter at a time. Answer calls
// nothing outside the wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace GAMELAUNCHER {

template <typename Answer>
class OneShotWait {
 public:
  OneShotWait() = default;
  OneShotWait(const OneShotWait&) = delete;
  OneShotWait& operator=(const OneShotWait&) = delete;

  // Opens the wait, forgetting an answer of an earlier one.
  void Begin() {
    std::lock_guard<std::mutex> hold(lock_);
    waiting_ = true;
    answer_.reset();
  }

  // False, and the answer dropped, when no wait is open or it has its answer already.
  bool Give(Answer answer) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!waiting_ || answer_) return false;
      answer_.emplace(std::move(answer));
    }
    answered_.notify_all();
    return true;
  }

  // The answer, or none when the bound passed first; the wait is closed either way.
  std::optional<Answer> End(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> hold(lock_);
    answered_.wait_for(hold, bound, [this] { return answer_.has_value(); });
    waiting_ = false;
    return std::exchange(answer_, std::nullopt);
  }

 private:
  std::mutex lock_;
  std::condition_variable answered_;
  bool waiting_ = false;
  std::optional<Answer> answer_;
};

}  // namespace GAMELAUNCHER

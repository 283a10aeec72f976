// A value that one thread replaces while others read it: every access copies under a lock, so a
// reader never sees a half-written value and never holds the lock while it uses its copy.
#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace GAMELAUNCHER {

template <typename T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  T Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

  void Set(T value) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(value_, value);
    }
    // The old value dies here, outside the lock: a function's captures may do anything.
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

// The run-time texts of the game configuration.
using SharedText = Guarded<std::string>;

}  // namespace GAMELAUNCHER

// A value a test waits for from another thread (an SDK callback on a request thread), with a
// deadline instead of a sleep.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace PelmorSDKPC {

template <typename T>
class Awaited {
 public:
  void set(const T& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = value;
    ++calls_;
    ready_.notify_all();
  }
  // The value once set; nothing when the deadline passes first.
  std::optional<T> wait(std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait_for(lock, deadline, [&] { return value_.has_value(); });
    return value_;
  }
  int calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<T> value_;
  int calls_ = 0;
};

}  // namespace PelmorSDKPC

// A process-wide handler that tests replace (message boxes, folder dialogs); an empty handler
// brings the default back.
#pragma once

#include <mutex>
#include <utility>

namespace win32_impl {

template <typename Handler>
class ReplaceableHandler {
 public:
  explicit ReplaceableHandler(Handler fallback) : fallback_(fallback), current_(std::move(fallback)) {}

  // Returns the handler it replaces.
  Handler Replace(Handler handler) {
    std::lock_guard<std::mutex> guard(lock_);
    Handler previous = std::move(current_);
    current_ = handler ? std::move(handler) : fallback_;
    return previous;
  }

  Handler Current() const {
    std::lock_guard<std::mutex> guard(lock_);
    return current_;
  }

 private:
  mutable std::mutex lock_;
  const Handler fallback_;
  Handler current_;
};

}  // namespace win32_impl

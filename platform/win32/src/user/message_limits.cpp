/*
 * Keeps the process-wide message limits under a mutex: CurrentMessageLimits returns a copy, and
 * SetMessageLimits replaces them and returns the old ones.
 */
#include "internal/user/message_limits.h"

#include <mutex>

namespace {

struct Limits {
  std::mutex lock;
  win32_standin::MessageLimits current;
};

Limits& TheLimits() {
  static Limits* limits = new Limits;  // the listener thread may outlive static destruction
  return *limits;
}

}  // namespace

namespace win32_impl {

win32_standin::MessageLimits CurrentMessageLimits() {
  Limits& limits = TheLimits();
  std::lock_guard<std::mutex> guard(limits.lock);
  // Callers get a copy, so they read it without holding the lock.
  return limits.current;
}

}  // namespace win32_impl

namespace win32_standin {

MessageLimits SetMessageLimits(const MessageLimits& limits) {
  Limits& all = TheLimits();
  std::lock_guard<std::mutex> guard(all.lock);
  MessageLimits previous = all.current;
  all.current = limits;
  return previous;
}

}  // namespace win32_standin

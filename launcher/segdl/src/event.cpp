/*
 * Implements a settable flag kept behind a mutex, with a condition variable that wakes every
 * waiter whenever set() or unset() changes it.
 */
#include "segdl/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace segdl {

struct Event::State {
  bool setted = false;
  std::mutex mutex;
  std::condition_variable changed;
};

Event::Event(bool setted) : state_(std::make_unique<State>()) { state_->setted = setted; }

Event::~Event() = default;

void Event::set() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->setted = true;
  state_->changed.notify_all();
}

void Event::unset() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->setted = false;
  state_->changed.notify_all();
}

bool Event::isSetted() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->setted;
}

// Waits up to the given time for the flag to be set, ignoring spurious wakeups; zero or a negative
// time only reads the flag. Returns the flag as it stands on return.
bool Event::wait(int milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (milliseconds > 0) {
    state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return state_->setted; });
  }
  return state_->setted;
}

}  // namespace segdl

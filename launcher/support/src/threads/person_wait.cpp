/*
 * Records, under one mutex, whether a worker is waiting for a person; Begin refuses to start
 * waiting once its stop signal has been requested.
 */
#include "support/threads/person_wait.h"

namespace GAMELAUNCHER {

bool PersonWait::Begin(const StopSignal& stop) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The stop check and the flag change happen under the same lock.
  if (stop.requested()) return false;
  waiting_ = true;
  return true;
}

void PersonWait::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_ = false;
}

bool PersonWait::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

}  // namespace GAMELAUNCHER

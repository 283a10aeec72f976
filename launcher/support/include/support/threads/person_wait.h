// A worker's wait for a person: a system box that only an answer ends, and the answer may never
// come. The body marks the stretch; an owner that has asked the worker to stop and finds the mark
// set does not wait for the thread (OwnedWorker::Join leaves it to the application's end).
//
// Thread rules: every member may be called from any thread. Begin looks at the stop request under
// the mark's lock, which waiting() takes too: once stop was requested and an owner saw no wait,
// none begins.
#pragma once

#include <mutex>

#include "support/threads/stop_signal.h"

namespace GAMELAUNCHER {

class PersonWait {
 public:
  // Marks the wait; false, and nothing marked, once stop was requested.
  bool Begin(const StopSignal& stop);
  // A body that ends its wait with stop requested returns at once.
  void End();
  bool waiting() const;

 private:
  mutable std::mutex mutex_;
  bool waiting_ = false;
};

}  // namespace GAMELAUNCHER

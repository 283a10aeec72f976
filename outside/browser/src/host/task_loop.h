// The engine's main loop of the host stand-in: runs what the pages do, in order, on the thread
// that runs it, until it is stopped from any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace browser_stand_in {

class TaskLoop {
 public:
  void Post(std::function<void()> task);
  // Runs tasks until Stop; with untilIdle, also ends when no task is left.
  void Run(bool untilIdle);
  // Ends Run, also a later one.
  void Stop();

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;  // guarded by lock_
  bool stopped_ = false;                     // guarded by lock_
};

}  // namespace browser_stand_in

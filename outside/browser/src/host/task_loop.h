// The engine's main loop of the host stand-in. As a browser engine's loop on Windows, it is the
// thread's message loop: it runs what the pages do, in order, and dispatches every message of
// the thread that runs it (the launcher's windows and timers too), until it is stopped from any
// thread or the thread is told to quit (WM_QUIT).
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "windows.h"

namespace browser_stand_in {

class TaskLoop {
 public:
  TaskLoop();
  void Post(std::function<void()> task);
  // Runs tasks and messages until Stop; with untilIdle, also ends when no task and no message is
  // left.
  void Run(bool untilIdle);
  // Ends Run, also a later one.
  void Stop();

 private:
  // The next task; false when there is none or the loop was stopped.
  bool TakeTask(std::function<void()>& task);
  // Makes a running loop look at its tasks again.
  void WakeRunner(DWORD runner) const;

  const UINT wakeMessage_;
  std::mutex lock_;
  std::deque<std::function<void()>> tasks_;  // guarded by lock_
  bool stopped_ = false;                     // guarded by lock_
  DWORD runner_ = 0;                         // the thread in Run, 0 when none; guarded by lock_
};

}  // namespace browser_stand_in

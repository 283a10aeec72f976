// Runs tasks on a chosen thread, now or after a delay, through that thread's message loop. Code
// outside this folder hands work over through UiTaskPoster (ui_tasks.h), which runs on it; threads
// are owned by OwnedWorker, not by the runner.
//
// Thread rules:
// - A runner belongs to the thread that constructs it (its owner), which must pump window
//   messages: tasks run there, from the dispatch of a hidden window's messages. The runners of one
//   thread share that window; the last one to go destroys it.
// - Post and CancelAll may be called from any thread. Tasks run, and window messages are posted,
//   with no lock held, so a task may post further tasks; a task runs at most once.
// - Immediate tasks run in posting order; delayed ones when their window timers fire.
// - Failures are values: a runner whose window could not be made tells its Windows error code
//   through error() and refuses every task.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "windows.h"

namespace GAMELAUNCHER {

class ThreadTimer {
 public:
  // The class of the hidden windows.
  static const wchar_t* const kWindowClass;
  // Posted to the hidden window by code that wants the completion routines queued to the owner
  // thread run: the window then sleeps alertably for a moment every 10 ms until it has been idle
  // for the I/O idle limit since the last such request.
  static constexpr UINT kStartIoPolling = WM_USER + 103;
  static constexpr std::chrono::milliseconds kDefaultIoIdleLimit{5000};

  // On failure to make the window, error() holds the Windows error code.
  ThreadTimer();
  // Cancels the tasks not yet run, then lets go of the window: destroyed at once on the owner
  // thread, else by a message to it.
  ~ThreadTimer();
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;

  // 0, or the Windows error code of the window that could not be made.
  DWORD error() const { return error_; }

  // Runs task on the owner thread after delayMs (0 or less: as soon as the loop gets to it).
  // False when the owner's window cannot be reached (its thread is gone, or it was never made);
  // the task is then left with the caller, who lets go of it outside every lock of the runner.
  bool Post(int delayMs, std::function<void()>&& task);
  // Drops every task this runner posted that has not run yet.
  void CancelAll();

  // The I/O idle limit of the owner thread's window, shared by the runners of that thread.
  void SetIoIdleLimit(std::chrono::milliseconds limit);

  DWORD owner() const { return owner_; }

  // Runs and forgets one task (the hidden window's procedure calls it); a cancelled or already
  // run id does nothing.
  static void RunTask(std::uint32_t id);

 private:
  const DWORD owner_;
  DWORD error_ = 0;
  // Ids of the tasks posted here that wait, each also in the process-wide table, under its lock.
  // Running a task forgets its id here, so nothing is swept on a post.
  std::unordered_set<std::uint32_t> pending_;
};

}  // namespace GAMELAUNCHER

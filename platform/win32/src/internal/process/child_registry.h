// The processes this process started: their shared state and the threads that reap them.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "internal/process/process_identity.h"
#include "win32/types.h"

namespace win32_impl {

struct ChildState {
  explicit ChildState(ProcessIdentity process) : identity(process) {}

  const ProcessIdentity identity;
  std::mutex lock;
  bool reaped = false;                // under lock: the pid is free again
  std::optional<UINT> terminateCode;  // under lock: the code TerminateProcess gave
  DWORD exitCode = 0;                 // set before ended
  bool exitCodeKnown = false;         // set before ended
  std::atomic<bool> ended{false};
};

// Keeps the child findable by pid while anything holds its state, and starts the thread that
// reaps it the moment it ends (one reaper thread for all children, joined at exit). False when
// the child cannot be watched; the caller then reaps it.
bool WatchChild(const std::shared_ptr<ChildState>& child);
// The state of a child started here, while a handle or its reaper still holds it.
std::shared_ptr<ChildState> FindChild(pid_t pid);

}  // namespace win32_impl

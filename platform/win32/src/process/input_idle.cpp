/*
 * Implements WaitForInputIdle by polling every 10 ms. It stops when the window session holds a
 * window of the process, when the process ends, or when the timeout passes.
 */
#include <chrono>
#include <memory>
#include <thread>

#include "internal/kernel/handle_table.h"
#include "internal/process/process_identity.h"
#include "internal/process/process_object.h"
#include "internal/user/window_session.h"
#include "win32/error.h"
#include "win32/processes.h"
#include "win32/shell_execute.h"
#include "win32/waits.h"

using namespace win32_impl;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

bool HasWindow(const ProcessIdentity& process) {
  SessionState session = ReadSession(WindowSessionFolder());
  for (const WindowRecord& window : session.windows) {
    if (window.process == process) return true;
  }
  return false;
}

}  // namespace

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
  std::shared_ptr<ProcessObject> object;
  // The current-process pseudo handle is answered with an object for this process's own identity,
  // not by a handle lookup.
  if (process == GetCurrentProcess()) {
    object = std::make_shared<ProcessObject>(CurrentProcessIdentity(), nullptr, PROCESS_QUERY_INFORMATION);
  } else {
    object = FindHandleOf<ProcessObject>(process);
  }
  if (!object) return WAIT_FAILED;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (true) {
    // The window check comes first, so a process that has a window counts as idle even if it has
    // also ended.
    if (HasWindow(object->Identity())) return 0;
    if (object->IsSignalled()) {
      SetLastError(ERROR_PROCESS_ABORTED);
      return WAIT_FAILED;
    }
    // INFINITE never times out; the deadline computed from it is then ignored.
    if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(kPollInterval);
  }
}

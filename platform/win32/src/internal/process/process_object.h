// The object behind a process handle, and starting real processes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "internal/kernel/waitable.h"
#include "internal/process/process_identity.h"
#include "win32/types.h"

namespace win32_impl {

// The state of a process we started, shared by all its handles and the thread that reaps it.
struct ChildState;

// Every access right a process handle can carry.
constexpr DWORD kAllProcessAccess = 0x001FFFFF;

class ProcessObject : public Waitable {
 public:
  // child is null for a process we did not start.
  ProcessObject(ProcessIdentity identity, std::shared_ptr<ChildState> child, DWORD access);

  DWORD Id() const { return static_cast<DWORD>(identity_.pid); }
  const ProcessIdentity& Identity() const { return identity_; }
  DWORD Access() const { return access_; }
  // Signalled once the process ended; nobody announces that, so waits poll it.
  bool IsSignalled() override;
  bool NeedsPolling() const override { return true; }

  // Each sets the last error when it fails.
  bool Terminate(UINT exitCode);
  bool ExitCode(DWORD& code);
  bool ImagePath(std::string& path);

 private:
  ProcessIdentity identity_;
  std::shared_ptr<ChildState> child_;
  DWORD access_;
};

// A new object for a running process (or one of our children whose handles are still open);
// null with ERROR_INVALID_PARAMETER when there is none, ERROR_ACCESS_DENIED when PROCESS_TERMINATE
// is asked for a process this user may not signal.
std::shared_ptr<ProcessObject> OpenProcessObject(DWORD processId, DWORD access);

// Starts program (a path; it is also the new process's argv[0]) with the arguments, in the working
// folder (empty: ours). The child inherits no descriptors beyond 0-2, default signal handling and
// our environment. Null with the last error ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT or ERROR_DIRECTORY (no such working folder).
// The object carries every access right; put it in the handle table to hand it out.
std::shared_ptr<ProcessObject> StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                                            const std::string& workingFolder);

}  // namespace win32_impl

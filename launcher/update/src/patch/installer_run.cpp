/*
 * Prepares and runs a downloaded installer: MarkExecutable adds the owner's execute bit and keeps
 * the other mode bits, and RunInstaller starts the file through the shell and blocks until the
 * process ends or the stop event is signaled.
 */
#include "update/patch/installer_run.h"

#include <sys/stat.h>

#include "support/files/native_path.h"
#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {

bool MarkExecutable(const std::wstring& path) {
  const std::string native = NativePathOf(path);
  struct stat status = {};
  if (native.empty() || stat(native.c_str(), &status) != 0) return false;
  return chmod(native.c_str(), status.st_mode | S_IXUSR) == 0;
}

InstallerOutcome RunInstaller(const std::wstring& path, HANDLE stopEvent) {
  const OwnedHandle process = StartThroughShell(nullptr, path.c_str(), L"", nullptr, SW_SHOWNORMAL);
  if (!process) return InstallerOutcome::kFailed;
  const HANDLE handles[] = {process.get(), stopEvent};
  // The process handle is first in the array, so when both are signaled at once the outcome is
  // kEnded.
  switch (WaitForMultipleObjects(2, handles, FALSE, INFINITE)) {
    case WAIT_OBJECT_0:
      return InstallerOutcome::kEnded;
    case WAIT_OBJECT_0 + 1:
      return InstallerOutcome::kStopped;
    default:
      return InstallerOutcome::kFailed;
  }
}

}  // namespace GAMELAUNCHER

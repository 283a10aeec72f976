#include "update/patch/installer_run.h"

#include <sys/stat.h>

#include <algorithm>

#include "support/files/native_path.h"
#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {

bool MarkExecutable(const std::wstring& path) {
  const std::string native = NativePathOf(path);
  struct stat status = {};
  if (native.empty() || stat(native.c_str(), &status) != 0) return false;
  return chmod(native.c_str(), status.st_mode | S_IXUSR) == 0;
}

InstallerOutcome RunInstaller(const std::wstring& path, std::chrono::milliseconds bound, HANDLE stopEvent) {
  const OwnedHandle process = StartThroughShell(nullptr, path.c_str(), L"", nullptr, SW_SHOWNORMAL);
  if (!process) return InstallerOutcome::kNotStarted;
  const HANDLE handles[] = {process.get(), stopEvent};
  const auto wait = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(bound.count(), 0, INFINITE - 1));
  switch (WaitForMultipleObjects(2, handles, FALSE, wait)) {
    case WAIT_OBJECT_0:
      return InstallerOutcome::kEnded;
    case WAIT_OBJECT_0 + 1:
      return InstallerOutcome::kStopped;
    default:
      return InstallerOutcome::kTimedOut;
  }
}

}  // namespace GAMELAUNCHER

#include "report/crash/crash_server_control.h"

#include <fcntl.h>

#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::optional<std::uint32_t> CrashServerProcessId(const std::wstring& pipeName) {
  std::optional<PipeSocketPath> path = PipeSocketPathFor(pipeName);
  if (!path) return std::nullopt;
  posix::UniqueFd lock(open(path->LockFile().c_str(), O_RDONLY | O_CLOEXEC));
  if (!lock) return std::nullopt;
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  if (fcntl(lock.get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK || holder.l_pid <= 0) return std::nullopt;
  return static_cast<std::uint32_t>(holder.l_pid);
}

bool EndCrashServer(const std::wstring& pipeName, std::chrono::milliseconds wait) {
  std::optional<std::uint32_t> server = CrashServerProcessId(pipeName);
  if (!server) return true;
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, *server);
  if (!process) return !CrashServerProcessId(pipeName);  // it may have ended meanwhile
  // Its lock goes with it: until then a new server would find the pipe served and stop.
  bool gone =
      TerminateProcess(process, 0) && WaitForSingleObject(process, static_cast<DWORD>(wait.count())) == WAIT_OBJECT_0;
  CloseHandle(process);
  return gone;
}

}  // namespace GAMELAUNCHER

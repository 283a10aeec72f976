#include "report/crash/crash_server_control.h"

#include <fcntl.h>

#include <thread>

#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"
#include "support/shell/process_control.h"

namespace GAMELAUNCHER {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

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
  const std::optional<std::uint32_t> server = CrashServerProcessId(pipeName);
  if (!server) return true;
  KillProcessById(*server);
  // The lock goes with the process's last thread, which may be after its process looks ended;
  // until then a new server would find the pipe served and stop.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (CrashServerProcessId(pipeName) == server) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace GAMELAUNCHER

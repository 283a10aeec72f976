#include "internal/process/process_object.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "internal/process/child_registry.h"
#include "internal/process/executable_path.h"
#include "win32/error.h"
#include "win32/processes.h"

namespace win32_impl {
namespace {

// Exit codes this process gave, with TerminateProcess, to processes it did not start: the only
// way to know them once they are gone.
class Terminations {
 public:
  void Record(const ProcessIdentity& process, UINT code) {
    std::lock_guard<std::mutex> guard(lock_);
    codes_.emplace(std::make_pair(process.pid, process.startTime), code);
  }
  std::optional<UINT> Find(const ProcessIdentity& process) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = codes_.find(std::make_pair(process.pid, process.startTime));
    if (it == codes_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::mutex lock_;
  std::map<std::pair<pid_t, std::uint64_t>, UINT> codes_;
};

Terminations& TheTerminations() {
  static Terminations* terminations = new Terminations;  // may be used while statics are destroyed
  return *terminations;
}

}  // namespace

ProcessObject::ProcessObject(ProcessIdentity identity, std::shared_ptr<ChildState> child, DWORD access)
    : identity_(identity), child_(std::move(child)), access_(access) {}

bool ProcessObject::IsSignalled() { return child_ ? child_->ended.load() : !IsAlive(identity_); }

bool ProcessObject::Terminate(UINT exitCode) {
  if (child_) {
    // Under the child's lock the pid is not reaped yet, so it cannot name another process.
    std::lock_guard<std::mutex> guard(child_->lock);
    if (child_->reaped) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    if (!child_->terminateCode) child_->terminateCode = exitCode;
    kill(identity_.pid, SIGKILL);
    return true;
  }
  if (!IsAlive(identity_) || kill(identity_.pid, SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  TheTerminations().Record(identity_, exitCode);
  return true;
}

bool ProcessObject::ExitCode(DWORD& code) {
  if (!IsSignalled()) {
    code = STILL_ACTIVE;
    return true;
  }
  std::optional<DWORD> known;
  if (child_) {
    if (child_->exitCodeKnown) known = child_->exitCode;
  } else if (auto given = TheTerminations().Find(identity_)) {
    known = *given;
  }
  if (!known) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  code = *known;
  return true;
}

bool ProcessObject::ImagePath(std::string& path) {
  if (IsSignalled()) {
    SetLastError(ERROR_PARTIAL_COPY);
    return false;
  }
  if (!ProcessImagePath(identity_.pid, path)) {
    SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_PARTIAL_COPY);
    return false;
  }
  // The pid may have been taken by a new process while the link was read.
  if (!IsAlive(identity_)) {
    SetLastError(ERROR_PARTIAL_COPY);
    return false;
  }
  return true;
}

std::shared_ptr<ProcessObject> OpenProcessObject(DWORD processId, DWORD access) {
  pid_t pid = static_cast<pid_t>(processId);
  if (processId == 0 || pid <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ProcessStat stat;
  bool exists = ReadProcessStat(pid, stat);
  // One of our children stays known while a handle holds it, unless its pid went to a new process.
  if (auto child = FindChild(pid); child && (!exists || stat.startTime == child->identity.startTime)) {
    return std::make_shared<ProcessObject>(child->identity, child, access);
  }
  if (!exists) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((access & PROCESS_TERMINATE) != 0 && kill(pid, 0) != 0 && errno == EPERM) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return std::make_shared<ProcessObject>(ProcessIdentity{pid, stat.startTime}, nullptr, access);
}

}  // namespace win32_impl

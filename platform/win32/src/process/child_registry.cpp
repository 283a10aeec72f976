#include "internal/process/child_registry.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <system_error>
#include <thread>

namespace win32_impl {
namespace {

struct Registry {
  std::mutex lock;
  std::map<pid_t, std::weak_ptr<ChildState>> children;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // reaper threads may outlive static destruction
  return *registry;
}

void Reap(const std::shared_ptr<ChildState>& child) {
  pid_t pid = child->identity.pid;
  // Wait without reaping first, so that TerminateProcess, under the lock, never signals a pid
  // that was already given to another process.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> guard(child->lock);
  int status = 0;
  pid_t reaped = -1;
  do {
    reaped = waitpid(pid, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  child->reaped = true;
  if (reaped == pid && WIFEXITED(status)) {
    child->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    child->exitCodeKnown = true;
  } else if (reaped == pid && WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    child->exitCode =
        signal == SIGKILL && child->terminateCode ? *child->terminateCode : 128u + static_cast<DWORD>(signal);
    child->exitCodeKnown = true;
  }
  // Otherwise someone else reaped it and its code is lost.
  child->ended = true;
}

}  // namespace

bool WatchChild(const std::shared_ptr<ChildState>& child) {
  try {
    std::thread(Reap, child).detach();
  } catch (const std::system_error&) {
    return false;
  }
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.children.begin(); it != registry.children.end();) {
    it = it->second.expired() ? registry.children.erase(it) : std::next(it);
  }
  registry.children[child->identity.pid] = child;
  return true;
}

std::shared_ptr<ChildState> FindChild(pid_t pid) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.children.find(pid);
  return it == registry.children.end() ? nullptr : it->second.lock();
}

}  // namespace win32_impl

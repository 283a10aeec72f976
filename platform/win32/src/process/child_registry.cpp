#include "internal/process/child_registry.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "posix/unique_fd.h"

namespace win32_impl {
namespace {

using posix::UniqueFd;

struct Registry {
  std::mutex lock;
  std::map<pid_t, std::weak_ptr<ChildState>> children;
};

// Through syscall: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // handles may outlive static destruction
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

// One thread reaps every child the moment it ends: it polls a pidfd per child, and an eventfd
// that wakes it for a new child or for the stop. It is started with the first child and stopped
// and joined when the process exits.
class Reaper {
 public:
  ~Reaper() {
    if (!thread_.joinable()) return;
    if (owner_ != getpid()) {
      // A forked copy of this process has no such thread: keep the handle, never join or end it.
      static std::thread* inherited = new std::thread(std::move(thread_));
      (void)inherited;
      return;
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    Wake();
    thread_.join();
  }

  bool Watch(const std::shared_ptr<ChildState>& child) {
    UniqueFd pidfd(OpenPidfd(child->identity.pid));
    if (!pidfd) return false;
    std::lock_guard<std::mutex> guard(lock_);
    if (!Started()) return false;
    const int fd = pidfd.get();
    watched_.emplace(fd, Watched{std::move(pidfd), child});
    Wake();
    return true;
  }

 private:
  struct Watched {
    UniqueFd pidfd;
    std::shared_ptr<ChildState> child;
  };

  // Under lock_.
  bool Started() {
    if (thread_.joinable() && owner_ == getpid()) return true;
    if (thread_.joinable()) return false;  // a forked copy does not start one of its own
    wake_.reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_) return false;
    try {
      thread_ = std::thread(&Reaper::Run, this);
    } catch (const std::system_error&) {
      return false;
    }
    owner_ = getpid();
    return true;
  }

  void Wake() {
    const std::uint64_t one = 1;
    while (write(wake_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

  void Run() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign(1, pollfd{wake_.get(), POLLIN, 0});
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_) return;
        for (const auto& entry : watched_) fds.push_back(pollfd{entry.first, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR
      if (fds[0].revents) {
        std::uint64_t count = 0;
        while (read(wake_.get(), &count, sizeof count) < 0 && errno == EINTR) {
        }
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        std::shared_ptr<ChildState> child;
        {
          std::lock_guard<std::mutex> guard(lock_);
          auto it = watched_.find(fds[i].fd);
          child = std::move(it->second.child);
          watched_.erase(it);
        }
        Reap(child);
      }
    }
  }

  std::mutex lock_;
  std::map<int, Watched> watched_;  // by pidfd
  bool stopping_ = false;
  UniqueFd wake_;
  std::thread thread_;
  pid_t owner_ = 0;
};

Reaper& TheReaper() {
  static Reaper reaper;
  return reaper;
}

}  // namespace

bool WatchChild(const std::shared_ptr<ChildState>& child) {
  if (!TheReaper().Watch(child)) return false;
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

#include "game_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "line_splitter.h"

extern char** environ;

namespace playhost {
namespace {

using posix::UniqueFd;

// The descriptor the game finds its link on.
constexpr int kGameLinkFd = 3;
// A command of the game is a short JSON object; a longer line is no command.
constexpr std::size_t kMaxLineBytes = 1 << 20;

// Through syscall: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::string::size_type done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::string::size_type>(n);
  }
  return true;
}

std::string Frame(const std::string& text) { return std::to_string(text.size()) + "\n" + text; }

// The game gets the link as descriptor 3 and nothing else of ours; default signal handling.
pid_t Spawn(const std::string& exePath, int childEnd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addchdir_np(&actions, FolderOf(exePath).c_str());
  posix_spawn_file_actions_adddup2(&actions, childEnd, kGameLinkFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kGameLinkFd + 1);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t all;
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = exePath;
  std::string linkArgument = "--link-fd=" + std::to_string(kGameLinkFd);
  char* argv[] = {program.data(), linkArgument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? pid : 0;
}

}  // namespace

std::unique_ptr<GameLink> GameLink::Start(const std::string& exePath, const std::string& params,
                                          MessageCallback onMessage, void* context) {
  UniqueFd wake(eventfd(0, EFD_CLOEXEC));
  if (!wake) return nullptr;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  UniqueFd ours(ends[0]);
  // Above the target number, so that the dup2 in the child always makes a fresh, inheritable copy.
  UniqueFd theirs(fcntl(ends[1], F_DUPFD_CLOEXEC, kGameLinkFd + 1));
  UniqueFd original(ends[1]);
  if (!theirs) return nullptr;
  original.reset();

  const pid_t pid = Spawn(exePath, theirs.get());
  if (pid <= 0) return nullptr;
  theirs.reset();
  std::unique_ptr<GameLink> link(new GameLink(std::move(ours), std::move(wake), pid, onMessage, context));
  // A game that never reads its parameters still gets its process id reported: the write fails
  // only when the game is already gone.
  if (!link->Send(params)) return nullptr;
  return link;
}

GameLink::GameLink(UniqueFd link, UniqueFd wake, pid_t pid, MessageCallback onMessage, void* context)
    : link_(std::move(link)),
      process_(OpenPidfd(pid)),
      wake_(std::move(wake)),
      pid_(pid),
      onMessage_(onMessage),
      context_(context),
      reader_([this] { Read(); }) {}

GameLink::~GameLink() {
  const uint64_t one = 1;
  // An eventfd's counter cannot overflow from one write.
  const ssize_t written = write(wake_.get(), &one, sizeof one);
  (void)written;
  reader_.join();
}

bool GameLink::Send(const std::string& text) {
  std::lock_guard<std::mutex> lock(sending_);
  return WriteAll(link_.get(), Frame(text));
}

void GameLink::Read() {
  LineSplitter lines(kMaxLineBytes);
  const auto deliver = [this](const std::string& line) {
    if (onMessage_) onMessage_(line.c_str(), context_);
  };
  bool linkOpen = true;
  bool processWatched = process_.valid();
  while (linkOpen || processWatched) {
    pollfd watched[3] = {{wake_.get(), POLLIN, 0},
                         {linkOpen ? link_.get() : -1, POLLIN, 0},
                         {processWatched ? process_.get() : -1, POLLIN, 0}};
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[0].revents) return;
    if (watched[1].revents) {
      char buffer[4096];
      const ssize_t n = read(link_.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        linkOpen = false;
      } else {
        lines.Feed(buffer, static_cast<std::size_t>(n), deliver);
      }
    }
    if (watched[2].revents) {
      // Reaped here, the game leaves no zombie behind in the launcher.
      waitpid(pid_, nullptr, WNOHANG);
      processWatched = false;
    }
  }
}

}  // namespace playhost

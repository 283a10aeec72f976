/*
 * Claims a pipe path for this server. It makes the path's folder private, takes an exclusive fcntl
 * lock on the lock file, then binds and listens on a Unix seqpacket socket. The status is set to
 * Listening only on full success, or to AlreadyServed when another process holds the lock. The
 * lock descriptor must stay open for the lock to last.
 */
#include "pipe_listener.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace crash_watcher {
namespace {

// Every missing level is made private; the last one must be a folder of ours, and is made private.
bool MakePrivateFolder(const std::string& folder) {
  // Starting at index 1 skips a leading slash. For /a/b/c the loop makes /a and /a/b, and the full
  // path is made after the loop.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    if (mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  // lstat does not follow links, so a link in place of the folder fails the S_ISDIR check.
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) return false;
  // chmod runs only when the group or others have any permission.
  return (status.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

PipeListener ListenOnPipe(const GAMELAUNCHER::PipeSocketPath& path) {
  PipeListener listener;
  if (!MakePrivateFolder(path.folder)) return listener;
  listener.lock.reset(open(path.LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!listener.lock) return listener;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  // F_SETLK does not wait. A zero l_start and l_len cover the whole file, and a lock held
  // elsewhere gives EAGAIN or EACCES.
  if (fcntl(listener.lock.get(), F_SETLK, &whole) != 0) {
    if (errno == EAGAIN || errno == EACCES) listener.status = PipeListener::Status::AlreadyServed;
    return listener;
  }
  // A socket file left by an earlier server would make bind fail. It is removed only once the lock
  // is held, so a live server's socket is never removed.
  unlink(path.Socket().c_str());
  listener.socket.reset(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (!listener.socket) return listener;
  bool bound = GAMELAUNCHER::WithPipeAddress(path, [&](const sockaddr_un& address, socklen_t length) {
    return bind(listener.socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
  });
  if (!bound || listen(listener.socket.get(), SOMAXCONN) != 0) return listener;
  listener.status = PipeListener::Status::Listening;
  return listener;
}

}  // namespace crash_watcher

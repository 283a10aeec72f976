/*
 * Reads and replaces a file that several processes share. ChangeSharedFile keeps writers apart
 * with an exclusive flock on a sibling ".lock" file, reads the current content, lets the callback
 * edit it, then writes a temporary file in the same folder and renames it over the target. Readers
 * therefore see either the old content or the new content in full. ReadSharedFile takes no lock.
 */
#include "internal/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "internal/process_identity.h"

namespace win32_impl {
namespace {

// Closes the descriptor when it goes out of scope; a negative value from a failed open is never
// closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t written = write(fd, content.data() + done, content.size() - done);
    // A call interrupted by a signal is retried; a write of zero bytes counts as failure so the
    // loop cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Same folder so rename stays on one file system; pid, process start time and thread id keep
// concurrent writers apart. A path without '/' gives an empty folder, i.e. the current directory.
std::string TemporaryPath(const std::string& path) {
  std::string folder = path.substr(0, path.rfind('/') + 1);
  ProcessIdentity self = CurrentProcessIdentity();
  return folder + std::to_string(self.pid) + "-" + std::to_string(self.startTime) + "-" + std::to_string(gettid()) +
         kTemporarySuffix;
}

}  // namespace

std::string ReadSharedFile(const std::string& path) {
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string content;
  // A missing or unreadable file reads as empty content, the same as an empty file.
  if (file.get() < 0) return content;
  char buffer[8192];
  for (;;) {
    ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  return content;
}

bool ChangeSharedFile(const std::string& path, const std::function<bool(std::string& content)>& change) {
  FileDescriptor lock(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return false;
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  std::string content = ReadSharedFile(path);
  // A callback returning false means nothing to write, which counts as success; the lock is
  // released when lock closes.
  if (!change(content)) return true;
  std::string temporary = TemporaryPath(path);
  bool written = false;
  {
    FileDescriptor out(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    written = out.get() >= 0 && WriteAll(out.get(), content);
  }
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  // On any write or rename failure the temporary file is removed and the target stays as it was.
  unlink(temporary.c_str());
  return false;
}

}  // namespace win32_impl

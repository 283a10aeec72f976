/*
 * Keeps small shared files consistent between processes. A change runs under an exclusive flock on
 * a side ".lock" file. The new content is written to a temporary file in the same folder and
 * renamed over the old one, so readers see either the whole old file or the whole new one.
 */
#include "internal/kernel/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "internal/kernel/posix_io.h"
#include "internal/process/process_identity.h"

namespace win32_impl {
namespace {

// Process id, process start time and thread id make the name unique per writing thread, and
// keeping the same folder lets rename replace the file in place.
std::string TemporaryPath(const std::string& path) {
  std::string folder = path.substr(0, path.rfind('/') + 1);
  ProcessIdentity self = CurrentProcessIdentity();
  return folder + std::to_string(self.pid) + "-" + std::to_string(self.startTime) + "-" + std::to_string(gettid()) +
         kTemporarySuffix;
}

}  // namespace

std::string ReadSharedFile(const std::string& path) {
  std::string content;
  // A missing or unreadable file reads as empty content.
  if (!ReadWholeFile(path, content)) content.clear();
  return content;
}

bool ChangeSharedFile(const std::string& path, const std::function<bool(std::string& content)>& change) {
  UniqueFd lock(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return false;
  // Retries when interrupted; the lock lasts until the descriptor is closed as the function
  // returns.
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  std::string content = ReadSharedFile(path);
  // change may decline to write, and that still counts as success.
  if (!change(content)) return true;
  std::string temporary = TemporaryPath(path);
  bool written = false;
  {
    UniqueFd out(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    written = out.get() >= 0 && WriteAll(out.get(), content);
  }
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace win32_impl

// Reading files. Only a regular file is read, and opening never waits: a named pipe's open would
// wait for a writer that never comes, and a device gives no end.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "posix/unique_fd.h"

namespace posix {

// Whether a link at the path's last name is followed; a file only our own code writes is never a
// link, so one found there was planted.
enum class FinalLink { kFollow, kRefuse };

// The file at path, open for reading with ordinary (waiting) reads and closed on exec. Invalid
// with errno set when it cannot be opened (ELOOP for a refused link), and with EACCES when it is
// not a regular file (a folder, a named pipe, a device, a socket), as Windows refuses to read a
// folder.
inline UniqueFd OpenRegularFileForReading(const char* path, FinalLink link = FinalLink::kFollow) {
  const int noFollow = link == FinalLink::kRefuse ? O_NOFOLLOW : 0;
  UniqueFd file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow));
  if (!file) return file;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return UniqueFd();
  if (!S_ISREG(status.st_mode)) {
    file.reset();
    errno = EACCES;
    return file;
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return UniqueFd();
  return file;
}

// Appends everything up to the end of the file; false with errno set on a read error.
inline bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// The whole regular file; false with errno set (ENOENT when it is missing).
inline bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const UniqueFd file = OpenRegularFileForReading(path.c_str());
  if (!file) return false;
  bytes.clear();
  return ReadAll(file.get(), bytes);
}

// The whole regular file when it holds at most limit bytes; false with errno set (ENOENT when it
// is missing, EFBIG when it is larger). A file that grows while it is read stops at limit + 1
// bytes, so the memory taken is bounded whatever stands at path.
inline bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit,
                          FinalLink link = FinalLink::kFollow) {
  const UniqueFd file = OpenRegularFileForReading(path.c_str(), link);
  if (!file) return false;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return false;
  if (static_cast<unsigned long long>(status.st_size) > limit) {
    errno = EFBIG;
    return false;
  }
  std::string read;
  char buffer[65536];
  while (read.size() <= limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - read.size());
    const ssize_t count = ::read(file.get(), buffer, wanted);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    read.append(buffer, static_cast<std::size_t>(count));
  }
  if (read.size() > limit) {
    errno = EFBIG;
    return false;
  }
  bytes = std::move(read);
  return true;
}

}  // namespace posix

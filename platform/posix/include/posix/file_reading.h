// Reading files. Only a regular file is read, and opening never waits: a named pipe's open would
// wait for a writer that never comes, and a device gives no end.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "posix/unique_fd.h"

namespace posix {

// The file at path, open for reading with ordinary (waiting) reads and closed on exec. Invalid
// with errno set when it cannot be opened, and with EACCES when it is not a regular file (a
// folder, a named pipe, a device, a socket), as Windows refuses to read a folder.
inline UniqueFd OpenRegularFileForReading(const char* path) {
  UniqueFd file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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

}  // namespace posix

/*
 * Writes a whole buffer to a descriptor, resuming after short writes and EINTR; a write that
 * returns zero is reported as failure with errno set to EIO.
 */
#include "internal/kernel/posix_io.h"

#include <unistd.h>

#include <cerrno>

namespace win32_impl {

bool WriteAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    ssize_t count = write(fd, data + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace win32_impl

// Unpredictable bytes straight from the kernel. Nothing is kept per thread, so a thread that asks
// leaves no state behind when it ends (a library's generator would keep some until its own
// clean-up runs).
#pragma once

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace posix {

// False when the kernel cannot give them.
inline bool RandomBytes(void* out, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(out);
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace posix

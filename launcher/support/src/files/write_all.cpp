#include "internal/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace GAMELAUNCHER {

bool WriteAll(int file, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(file, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace GAMELAUNCHER

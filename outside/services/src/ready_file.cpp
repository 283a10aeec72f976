/*
 * Publishes the port by writing a temporary file beside the target and renaming it into place.
 */
#include "ready_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/unique_fd.h"

namespace services {

std::string WriteReadyFile(const std::string& path, int port) {
  const std::string temporary = path + ".tmp";
  const std::string text = std::to_string(port) + "\n";
  posix::UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!file) return "cannot create " + temporary + ": " + std::strerror(errno);
  // A short write or a failed close is an error, so a partial file is never renamed.
  if (write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) || !file.close()) {
    return "cannot write " + temporary + ": " + std::strerror(errno);
  }
  // rename replaces an existing file at path in one step.
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
    return "cannot rename " + temporary + ": " + std::strerror(errno);
  return "";
}

}  // namespace services

/*
 * Writes the bytes to the path, replacing the old contents, with mode 0600 given at creation and
 * again by fchmod, so an existing file with wider permission bits is narrowed too.
 */
#include "channels/page_login/owner_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix/unique_fd.h"

namespace GAMELAUNCHER {

bool WriteOwnerOnlyFile(const std::string& path, const std::string& bytes) {
  posix::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!file) return false;
  if (::fchmod(file.get(), 0600) != 0) return false;
  std::size_t written = 0;
  // Short writes loop and EINTR retries; a zero-byte write or another error returns false,
  // possibly leaving part of the bytes in the file.
  while (written < bytes.size()) {
    const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace GAMELAUNCHER

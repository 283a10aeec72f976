/*
 * Reads a file whole, and replaces one whole by writing a POSIX temporary file and renaming it
 * over the target, so a reader sees either the old content or the new and never a mix. Errors come
 * back as text built from errno rather than as exceptions, and both the read and write loops retry
 * after EINTR.
 */
#include "sdk/base/files/plsdk_atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/unique_fd.h"

namespace PelmorSDKPC {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// A write that returns zero counts as a failure so the loop cannot spin; a short write just
// continues from where it stopped.
bool writeAll(int fd, const std::string& content) {
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<size_t>(count);
  }
  return true;
}

// Example: "a/b.json" gives "a", "/b.json" gives "/", "b.json" gives ".".
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// nullopt when the file cannot be opened or a read fails; an empty file gives an empty string, not
// nullopt.
std::optional<std::string> readWholeFile(const std::string& path) {
  posix::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
    content.append(buffer, static_cast<size_t>(count));
  }
}

// Returns "" on success, otherwise a message such as "cannot rename <temporary>: <strerror text>".
std::string writeFileAtomically(const std::string& path, const std::string& content) {
  // The temporary sits beside the target, so the rename stays on one file system; mkostemp
  // replaces the six X's in place.
  std::string temporary = path + ".XXXXXX";
  posix::UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) return systemError("cannot create " + temporary);
  // Readable by this user only, like the file it replaces.
  ::fchmod(file.get(), S_IRUSR | S_IWUSR);
  // The data is synced before the rename, so the new name never points at unwritten data; on
  // failure the temporary is removed and the target is left untouched.
  if (!writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) {
    const std::string error = systemError("cannot write " + temporary);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string error = systemError("cannot rename " + temporary);
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself reaches the disk with the folder.
  posix::UniqueFd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened or synced does not turn a finished rename into an error.
  if (folder) ::fsync(folder.get());
  return "";
}

}  // namespace PelmorSDKPC

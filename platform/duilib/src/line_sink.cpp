/*
 * Writes one line plus a newline to standard error for "1", or else appends it to the named file.
 * The file is opened per call, created with mode 0600 and closed by UniqueFd.
 */
#include "internal/line_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "posix/unique_fd.h"

namespace duilib_impl {
namespace {

// Retries after EINTR and continues after short writes. It stops silently on any other error or a
// zero-byte write.
void WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

}  // namespace

void AppendLine(const std::string& destination, const std::string& line) {
  const std::string text = line + "\n";
  if (destination == "1") {
    WriteAll(STDERR_FILENO, text);
    return;
  }
  // O_APPEND keeps each write at the file's end, even when the file is shared.
  posix::UniqueFd file(::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (file) WriteAll(file.get(), text);
}

}  // namespace duilib_impl

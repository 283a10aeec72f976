/*
 * Reads length-prefixed texts from the link socket and writes newline-ended lines to it; sends are
 * serialized by a mutex so several threads may send, and Shutdown unblocks a Receive on another
 * thread.
 */
#include "launcher_link.h"

#include <sys/socket.h>

#include <cerrno>

namespace demo_game {

bool LauncherLink::ReadByte(char* c) {
  for (;;) {
    const ssize_t n = read(fd_.get(), c, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// The prefix is read one byte at a time so no body byte is taken early: "5\nhello" yields "hello".
// A non-digit before the newline, or an early end, yields nothing.
std::optional<std::string> LauncherLink::Receive() {
  std::string::size_type size = 0;
  for (char c = 0;;) {
    if (!ReadByte(&c)) return std::nullopt;
    if (c == '\n') break;
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + static_cast<std::string::size_type>(c - '0');
  }
  std::string text(size, '\0');
  std::string::size_type done = 0;
  while (done < size) {
    const ssize_t n = read(fd_.get(), text.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::string::size_type>(n);
  }
  return text;
}

bool LauncherLink::Send(const std::string& line) {
  std::lock_guard<std::mutex> lock(sending_);
  const std::string bytes = line + "\n";
  std::string::size_type done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd_.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::string::size_type>(n);
  }
  return true;
}

void LauncherLink::Shutdown() { shutdown(fd_.get(), SHUT_RDWR); }

}  // namespace demo_game

/*
 * Counts requests per path and lets a thread block until a path reaches a count. A wait registers
 * a nonblocking eventfd in waits_ before its first look at the count. A Count that lands between
 * that look and poll therefore still marks the eventfd, which poll watches together with the
 * client's connection.
 */
#include "request_tally.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "posix/unique_fd.h"

namespace services {

void RequestTally::Count(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_[path];
  // Under the lock, so that no wait closes its descriptor meanwhile; the writes never block, and
  // a counter that is full already wakes its wait.
  const std::uint64_t one = 1;
  for (const int wait : waits_) {
    [[maybe_unused]] const ssize_t written = write(wait, &one, sizeof one);
  }
}

bool RequestTally::WaitFor(const std::string& path, std::uint64_t count, int connection) {
  const posix::UniqueFd wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wakeUp) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waits_.insert(wakeUp.get());
  }
  bool reached = false;
  for (;;) {
    if (CountOf(path) >= count) {
      reached = true;
      break;
    }
    pollfd watched[] = {{connection, POLLRDHUP, 0}, {wakeUp.get(), POLLIN, 0}};
    const int ready = poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    // Any event on the connection (POLLRDHUP, or the hang-up and error events poll always reports)
    // ends the wait unreached; otherwise the eventfd is read, which resets its counter so the next
    // poll blocks until another Count.
    if (ready < 0 || watched[0].revents != 0) break;
    std::uint64_t woken = 0;
    [[maybe_unused]] const ssize_t taken = read(wakeUp.get(), &woken, sizeof woken);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  waits_.erase(wakeUp.get());
  return reached;
}

std::uint64_t RequestTally::CountOf(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = counts_.find(path);
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace services

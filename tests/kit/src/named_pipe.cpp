#include "kit/named_pipe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "kit/wait.h"

namespace kit {

NamedPipe::NamedPipe(std::string path) : path_(std::move(path)) {
  EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_ << ": " << std::strerror(errno);
}

NamedPipe::~NamedPipe() { unlink(path_.c_str()); }

bool NamedPipe::ReturnsWithoutAWriter(const std::function<void()>& call, std::chrono::milliseconds deadline) const {
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    call();
    returned = true;
  });
  const bool inTime = WaitUntil([&] { return returned.load(); }, deadline);
  // A reader waiting in its open goes on once a writer comes; the write end's close gives it an
  // empty pipe.
  WaitUntil(
      [&] {
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) close(writer);
        return returned.load();
      },
      std::chrono::hours(1));
  caller.join();
  return inTime;
}

}  // namespace kit

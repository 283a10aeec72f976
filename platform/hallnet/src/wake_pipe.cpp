#include "wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hallnet {

WakePipe::WakePipe() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    read_ = ends[0];
    write_ = ends[1];
  }
}

WakePipe::~WakePipe() {
  if (read_ >= 0) close(read_);
  if (write_ >= 0) close(write_);
}

void WakePipe::Signal() {
  char byte = 1;
  // A full pipe already wakes the poller, so a failed write loses nothing.
  while (write_ >= 0 && write(write_, &byte, 1) < 0 && errno == EINTR) {
  }
}

void WakePipe::Drain() {
  char buffer[64];
  while (read_ >= 0 && read(read_, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace hallnet

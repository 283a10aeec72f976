#include "wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hallnet {

WakePipe::WakePipe() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    read_.reset(ends[0]);
    write_.reset(ends[1]);
  }
}

void WakePipe::Signal() {
  char byte = 1;
  // A full pipe already wakes the poller, so a failed write loses nothing.
  while (write_ && write(write_.get(), &byte, 1) < 0 && errno == EINTR) {
  }
}

void WakePipe::Drain() {
  char buffer[64];
  while (read_ && read(read_.get(), buffer, sizeof buffer) > 0) {
  }
}

}  // namespace hallnet

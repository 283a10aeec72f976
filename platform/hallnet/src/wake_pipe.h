// A pipe that makes a waiting poll() return when another thread has work for it.
#pragma once

#include "posix/unique_fd.h"

namespace hallnet {

class WakePipe {
 public:
  WakePipe();

  // The end to poll for reading; -1 when the pipe could not be made (poll ignores it then).
  int fd() const { return read_.get(); }
  void Signal();
  void Drain();

 private:
  posix::UniqueFd read_;
  posix::UniqueFd write_;
};

}  // namespace hallnet

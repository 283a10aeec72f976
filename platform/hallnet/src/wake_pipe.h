// A pipe that makes a waiting poll() return when another thread has work for it.
#pragma once

namespace hallnet {

class WakePipe {
 public:
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  // The end to poll for reading; -1 when the pipe could not be made (poll ignores it then).
  int fd() const { return read_; }
  void Signal();
  void Drain();

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace hallnet

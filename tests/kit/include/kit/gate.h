// A gate that server handlers wait at until the test opens it, so a test holds a request in
// flight as long as it needs (a stalled server, a busy object) without sleeping.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kit {

class Gate {
 public:
  void Open();
  // True once the gate is open; false when the deadline passed first.
  bool Wait(std::chrono::milliseconds deadline = std::chrono::seconds(30));
  // How many waits have begun, so a test can wait until a request reached the gate.
  int arrivals() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  int arrivals_ = 0;
};

}  // namespace kit

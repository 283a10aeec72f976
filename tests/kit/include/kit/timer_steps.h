// A person's steps in front of windows that a modal loop of the test's own thread runs: each step
// is tried from a thread timer until it returns true, then the next one. One at a time per thread.
#pragma once

#include <functional>
#include <vector>

#include "windows.h"

namespace kit {

class TimerSteps {
 public:
  explicit TimerSteps(std::vector<std::function<bool()>> steps);
  ~TimerSteps();
  TimerSteps(const TimerSteps&) = delete;
  TimerSteps& operator=(const TimerSteps&) = delete;

  // Every step has returned true.
  bool done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  bool busy_ = false;  // a step may run a loop of its own
  UINT_PTR timer_ = 0;
};

}  // namespace kit

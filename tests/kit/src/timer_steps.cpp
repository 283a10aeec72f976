/*
 * Steps through a list of callbacks from a Win32 thread timer. Every 10 ms the callback runs the
 * current step and advances only when it returns true. The callback reaches the instance through a
 * thread_local pointer, which holds the one constructed last on that thread.
 */
#include "kit/timer_steps.h"

#include <utility>

namespace kit {
namespace {

thread_local TimerSteps* currentSteps = nullptr;

}  // namespace

TimerSteps::TimerSteps(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
  currentSteps = this;
  timer_ = SetTimer(nullptr, 0, 10, &TimerSteps::OnTimer);
}

TimerSteps::~TimerSteps() {
  KillTimer(nullptr, timer_);
  currentSteps = nullptr;
}

void CALLBACK TimerSteps::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  TimerSteps* steps = currentSteps;
  // busy_ blocks re-entry if a step pumps messages that dispatch this timer again.
  if (steps == nullptr || steps->done() || steps->busy_) return;
  steps->busy_ = true;
  if (steps->steps_[steps->next_]()) ++steps->next_;
  steps->busy_ = false;
}

}  // namespace kit

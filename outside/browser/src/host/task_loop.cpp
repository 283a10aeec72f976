#include "host/task_loop.h"

#include <utility>

namespace browser_stand_in {

TaskLoop::TaskLoop() : wakeMessage_(RegisterWindowMessageW(L"brwHostLib.TaskLoop.Wake")) {}

void TaskLoop::Post(std::function<void()> task) {
  DWORD runner = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(std::move(task));
    runner = runner_;
  }
  WakeRunner(runner);
}

void TaskLoop::Run(bool untilIdle) {
  // A thread has a message queue only once it called a message function: made here, before other
  // threads learn the runner, so that a Stop's wake cannot be refused while the tasks run.
  MSG first{};
  PeekMessageW(&first, nullptr, 0, 0, PM_NOREMOVE);
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopped_) return;
    runner_ = GetCurrentThreadId();
  }
  for (;;) {
    std::function<void()> task;
    while (TakeTask(task)) task();  // without the lock: a task may post or stop
    bool stopped = false;
    bool noTask = false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopped = stopped_;
      noTask = tasks_.empty();
    }
    MSG message{};
    if (stopped || (untilIdle && noTask && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))) break;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    if (message.hwnd == nullptr && message.message == wakeMessage_) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  std::lock_guard<std::mutex> guard(lock_);
  runner_ = 0;
}

void TaskLoop::Stop() {
  DWORD runner = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
    runner = runner_;
  }
  WakeRunner(runner);
}

bool TaskLoop::TakeTask(std::function<void()>& task) {
  std::lock_guard<std::mutex> guard(lock_);
  if (stopped_ || tasks_.empty()) return false;
  task = std::move(tasks_.front());
  tasks_.pop_front();
  return true;
}

void TaskLoop::WakeRunner(DWORD runner) const {
  if (runner != 0) PostThreadMessageW(runner, wakeMessage_, 0, 0);
}

}  // namespace browser_stand_in

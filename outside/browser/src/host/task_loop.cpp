#include "host/task_loop.h"

#include <utility>

namespace browser_stand_in {

void TaskLoop::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void TaskLoop::Run(bool untilIdle) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [&] { return stopped_ || !tasks_.empty() || untilIdle; });
      if (stopped_ || tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();  // without the lock: a task may post or stop
  }
}

void TaskLoop::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
  }
  wake_.notify_all();
}

}  // namespace browser_stand_in

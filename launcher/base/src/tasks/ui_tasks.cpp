#include "core/base/tasks/ui_tasks.h"

#include <utility>

#include "core/base/tasks/thread_timer.h"

namespace GAMELAUNCHER {

bool UiTaskPoster::Post(std::function<void()> task) const {
  return PostAfter(std::chrono::milliseconds(0), std::move(task));
}

bool UiTaskPoster::PostAfter(std::chrono::milliseconds delay, std::function<void()> task) const {
  if (!line_ || !task) return false;
  ThreadTimer* runner = nullptr;
  {
    std::lock_guard<std::mutex> guard(line_->lock);
    if (line_->runner == nullptr) return false;
    // The owner waits for this count before it lets its runner go and drops what was posted: a
    // task cannot slip in between the owner's end and the drop.
    runner = line_->runner;
    ++line_->posting;
  }
  const bool posted = runner->Post(static_cast<int>(delay.count()), std::move(task));
  {
    std::lock_guard<std::mutex> guard(line_->lock);
    --line_->posting;
  }
  line_->idle.notify_all();
  return posted;  // a refused task is let go after this, with no lock held
}

UiTaskOwner::UiTaskOwner()
    : runner_(std::make_unique<ThreadTimer>()), line_(std::make_shared<tasks_internal::UiTaskLine>()) {
  if (runner_->error() == 0) line_->runner = runner_.get();
}

UiTaskOwner::~UiTaskOwner() {
  {
    std::unique_lock<std::mutex> guard(line_->lock);
    line_->runner = nullptr;
    line_->idle.wait(guard, [this] { return line_->posting == 0; });
  }
  // Outside the line's lock: the runner cancels what is still queued and lets go of it here.
  runner_.reset();
}

DWORD UiTaskOwner::error() const { return runner_->error(); }

}  // namespace GAMELAUNCHER

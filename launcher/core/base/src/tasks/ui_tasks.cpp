#include "core/base/tasks/ui_tasks.h"

#include <utility>

#include "core/base/tasks/thread_timer.h"

namespace GAMELAUNCHER {

bool UiTaskPoster::Post(std::function<void()> task) const {
  if (!line_ || !task) return false;
  // The owner waits on this lock before it lets its runner go, and drops what was posted: a
  // task cannot slip in between the owner's end and the drop.
  bool posted = false;
  {
    std::lock_guard<std::mutex> guard(line_->lock);
    posted = line_->runner != nullptr && line_->runner->Post(0, std::move(task));
  }
  return posted;  // a refused task is let go after this, with the lock released
}

UiTaskOwner::UiTaskOwner()
    : runner_(std::make_unique<ThreadTimer>()), line_(std::make_shared<tasks_internal::UiTaskLine>()) {
  if (runner_->error() == 0) line_->runner = runner_.get();
}

UiTaskOwner::~UiTaskOwner() {
  {
    std::lock_guard<std::mutex> guard(line_->lock);
    line_->runner = nullptr;
  }
  // Outside the line's lock: the runner cancels what is still queued and lets go of it here.
  runner_.reset();
}

DWORD UiTaskOwner::error() const { return runner_->error(); }

}  // namespace GAMELAUNCHER

// Work handed to the UI thread by other threads (request threads, partner callbacks, hall links)
// for an object that lives there, such as a channel state or a window. The object holds a
// UiTaskOwner; other threads post through copies of its UiTaskPoster. Once the owner is gone,
// tasks posted for it and not yet run never run, and later posts are refused.
//
// Thread rules:
// - A UiTaskOwner belongs to the thread that constructs it, which must pump window messages:
//   its tasks run there, in posting order, from the message loop. It is destroyed there too.
// - A UiTaskPoster may be copied and used on any thread. Post calls nothing of the task and holds
//   no lock while it hands the task on: a task that is refused, or dropped with its owner, is let
//   go with no lock held (the dropped ones on the owner's thread). The owner's end waits only for
//   the posts that are handing a task on at that moment, never for a task to run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "windows.h"

namespace GAMELAUNCHER {

class ThreadTimer;

namespace tasks_internal {

// What an owner and its posters share: the owner's runner while the owner lives, and how many
// posts are handing a task to it. The owner lets its runner go once none is.
struct UiTaskLine {
  std::mutex lock;
  std::condition_variable idle;
  ThreadTimer* runner = nullptr;
  int posting = 0;
};

}  // namespace tasks_internal

class UiTaskPoster {
 public:
  // Refuses every task.
  UiTaskPoster() = default;

  // Queues task for the owner's thread; false when the owner is gone or its thread's loop cannot
  // be reached.
  bool Post(std::function<void()> task) const;
  // As Post, the task running once delay has passed, after what the thread has queued meanwhile.
  bool PostAfter(std::chrono::milliseconds delay, std::function<void()> task) const;

 private:
  friend class UiTaskOwner;
  explicit UiTaskPoster(std::shared_ptr<tasks_internal::UiTaskLine> line) : line_(std::move(line)) {}

  std::shared_ptr<tasks_internal::UiTaskLine> line_;
};

class UiTaskOwner {
 public:
  UiTaskOwner();
  // Drops the tasks not yet run; posts that come later are refused.
  ~UiTaskOwner();
  UiTaskOwner(const UiTaskOwner&) = delete;
  UiTaskOwner& operator=(const UiTaskOwner&) = delete;

  // 0, or the Windows error code of the message window that could not be made: every post is
  // then refused.
  DWORD error() const;
  UiTaskPoster poster() const { return UiTaskPoster(line_); }

 private:
  std::unique_ptr<ThreadTimer> runner_;
  const std::shared_ptr<tasks_internal::UiTaskLine> line_;
};

}  // namespace GAMELAUNCHER

/*
 * Runs one hallnet connection. Connect opens it through the caller's open function and starts a
 * poll thread on a ThreadTimer. The Deliver functions post each event to that runner, so callbacks
 * run on the thread that first called Connect. Posted tasks keep the callbacks holder alive, and
 * the destructor empties it first, so late deliveries do nothing.
 */
#include "core/base/halls/hall_link.h"

#include <mutex>
#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

// The callbacks as one unit that is replaced whole, so a delivery runs a consistent set even
// while Connect or destruction replaces it; the old set is let go outside the lock.
class HallLink::Callbacks {
 public:
  void Set(HallCallbacks callbacks) {
    auto next = std::make_shared<const HallCallbacks>(std::move(callbacks));
    std::lock_guard<std::mutex> guard(lock_);
    current_.swap(next);
  }

  void Close() {
    std::shared_ptr<const HallCallbacks> old;
    std::lock_guard<std::mutex> guard(lock_);
    current_.swap(old);
  }

  // Null once closed.
  std::shared_ptr<const HallCallbacks> Current() {
    std::lock_guard<std::mutex> guard(lock_);
    return current_;
  }

 private:
  std::mutex lock_;
  std::shared_ptr<const HallCallbacks> current_;
};

HallLink::HallLink() : callbacks_(std::make_shared<Callbacks>()) {}

HallLink::~HallLink() {
  // The poll thread is stopped before manager_ goes, since its loop calls into manager_.
  callbacks_->Close();
  if (runner_) runner_->StopThreads(ThreadTimer::kStopThreadsWaitMs);
  manager_.reset();
  runner_.reset();
}

bool HallLink::Connect(HallCallbacks callbacks, const std::function<hallnet::ConnectionId(hallnet::Manager&)>& open) {
  // A nonzero id means a connection is already open; open returns 0 when it fails.
  if (connection_ != 0) return false;
  if (!runner_) {
    auto runner = std::make_shared<ThreadTimer>();
    if (runner->error() != 0) return false;
    runner_ = std::move(runner);
  }
  callbacks_->Set(std::move(callbacks));
  if (!manager_) manager_ = std::make_unique<hallnet::Manager>();
  connection_ = open(*manager_);
  if (connection_ == 0) return false;
  const DWORD error = runner_->StartThread(
      [this] {
        while (!stopPolling_) manager_->poll(kPollWaitMs);
      },
      [this] {
        // The flag ends the loop, and wakeup cuts short a poll that would otherwise wait up to
        // kPollWaitMs.
        stopPolling_ = true;
        manager_->wakeup();
      });
  if (error == 0) return true;
  WriteLog(L"[hall link] poll thread not started: error %u", error);
  // Unpolled, the connection would never move: it goes, without events.
  manager_.reset();
  connection_ = 0;
  return false;
}

bool HallLink::Close() { return manager_ && connection_ != 0 && manager_->close(connection_); }

bool HallLink::CloseAndWait(std::chrono::milliseconds bound) {
  if (!Close()) return false;
  std::unique_lock<std::mutex> guard(endLock_);
  // False when nothing was closed, or when the bound passes before DeliverClosed has run.
  return endSeen_.wait_for(guard, bound, [this] { return ended_; });
}

void HallLink::DeliverConnected() {
  Deliver([](const HallCallbacks& callbacks) {
    if (callbacks.onConnected) callbacks.onConnected(true);
  });
}

void HallLink::DeliverMessage(std::string message) {
  Deliver([message = std::move(message)](const HallCallbacks& callbacks) {
    if (callbacks.onMessage) callbacks.onMessage(message);
  });
}

void HallLink::DeliverClosed() {
  {
    std::lock_guard<std::mutex> guard(endLock_);
    // Set here rather than in the posted task, so CloseAndWait does not depend on the runner's
    // thread running that task.
    ended_ = true;
  }
  endSeen_.notify_all();
  Deliver([](const HallCallbacks& callbacks) {
    if (callbacks.onClosed) callbacks.onClosed();
  });
}

void HallLink::Deliver(std::function<void(const HallCallbacks&)> call) {
  runner_->Post(0, [callbacks = callbacks_, call = std::move(call)] {
    // The set is looked up when the task runs, not when it was posted, so a task arriving after
    // destruction finds null and does nothing.
    if (auto current = callbacks->Current()) call(*current);
  });
}

}  // namespace GAMELAUNCHER

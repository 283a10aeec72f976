#include "core/base/halls/hall_link.h"

#include <deque>
#include <mutex>
#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

// The callbacks as one unit that is replaced whole, so a delivery runs a consistent set even
// while Connect or destruction replaces it; the old set is let go outside the lock. Beside them,
// the events that wait for the owner thread.
class HallLink::Inbox {
 public:
  using Call = std::function<void(const HallCallbacks&)>;

  void Set(HallCallbacks callbacks) {
    auto next = std::make_shared<const HallCallbacks>(std::move(callbacks));
    std::lock_guard<std::mutex> guard(lock_);
    current_.swap(next);
  }

  void Close() {
    std::shared_ptr<const HallCallbacks> old;
    std::deque<Waiting> dropped;
    std::lock_guard<std::mutex> guard(lock_);
    current_.swap(old);
    waiting_.swap(dropped);
  }

  // Null once closed.
  std::shared_ptr<const HallCallbacks> Current() {
    std::lock_guard<std::mutex> guard(lock_);
    return current_;
  }

  // True when the caller must ask for a wake-up: none is on its way.
  bool Push(Call call, std::size_t bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!current_) return false;
    waiting_.push_back({std::move(call), bytes});
    return !std::exchange(wakePending_, true);
  }

  // Moves the oldest event into call and its size into bytes; false, with no wake-up pending any
  // more, when none waits.
  bool Take(Call& call, std::size_t& bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    if (waiting_.empty()) {
      wakePending_ = false;
      return false;
    }
    call = std::move(waiting_.front().call);
    bytes = waiting_.front().bytes;
    waiting_.pop_front();
    return true;
  }

  // A batch ends: true when events wait and the caller must ask for the next wake-up.
  bool MoreWaiting() {
    std::lock_guard<std::mutex> guard(lock_);
    wakePending_ = !waiting_.empty();
    return wakePending_;
  }

  // The wake-up could not be asked for: the next event asks again.
  void WakeUpLost() {
    std::lock_guard<std::mutex> guard(lock_);
    wakePending_ = false;
  }

 private:
  struct Waiting {
    Call call;
    std::size_t bytes;
  };

  std::mutex lock_;
  std::shared_ptr<const HallCallbacks> current_;
  std::deque<Waiting> waiting_;
  bool wakePending_ = false;
};

HallLink::HallLink() : inbox_(std::make_shared<Inbox>()) {}

HallLink::~HallLink() {
  inbox_->Close();
  stopPolling_ = true;
  if (manager_) manager_->wakeup();
  poller_.Join();
  manager_.reset();
  tasks_.reset();
}

bool HallLink::Connect(HallCallbacks callbacks, const std::function<hallnet::ConnectionId(hallnet::Manager&)>& open) {
  if (connection_ != 0) return false;
  if (!tasks_) {
    auto tasks = std::make_unique<UiTaskOwner>();
    if (tasks->error() != 0) return false;
    tasks_ = std::move(tasks);
    toOwner_ = tasks_->poster();
  }
  inbox_->Set(std::move(callbacks));
  if (!manager_) manager_ = std::make_unique<hallnet::Manager>();
  connection_ = open(*manager_);
  if (connection_ == 0) return false;
  if (poller_.Start([this] {
        while (!stopPolling_) manager_->poll(kPollWaitMs);
      })) {
    return true;
  }
  WriteLog(L"%s", L"[hall link] poll thread not started.");
  // Unpolled, the connection would never move: it goes, without events.
  manager_.reset();
  connection_ = 0;
  return false;
}

bool HallLink::Close() { return manager_ && connection_ != 0 && manager_->close(connection_); }

bool HallLink::CloseAndWait(std::chrono::milliseconds bound) {
  if (!Close()) return false;
  std::unique_lock<std::mutex> guard(endLock_);
  return endSeen_.wait_for(guard, bound, [this] { return ended_; });
}

void HallLink::DeliverConnected() {
  Deliver(
      [](const HallCallbacks& callbacks) {
        if (callbacks.onConnected) callbacks.onConnected(true);
      },
      0);
}

void HallLink::DeliverMessage(std::string message) {
  const std::size_t bytes = message.size();
  Deliver(
      [message = std::move(message)](const HallCallbacks& callbacks) {
        if (callbacks.onMessage) callbacks.onMessage(message);
      },
      bytes);
}

void HallLink::DeliverClosed() {
  {
    std::lock_guard<std::mutex> guard(endLock_);
    ended_ = true;
  }
  endSeen_.notify_all();
  Deliver(
      [](const HallCallbacks& callbacks) {
        if (callbacks.onClosed) callbacks.onClosed();
      },
      0);
}

void HallLink::Deliver(std::function<void(const HallCallbacks&)> call, std::size_t bytes) {
  if (inbox_->Push(std::move(call), bytes)) AskWakeUp(0);
}

void HallLink::AskWakeUp(int delayMs) {
  if (!toOwner_.PostAfter(std::chrono::milliseconds(delayMs), [this, inbox = inbox_] { TakeBatch(this, inbox); })) {
    inbox_->WakeUpLost();
  }
}

void HallLink::TakeBatch(HallLink* link, const std::shared_ptr<Inbox>& inbox) {
  Inbox::Call call;
  std::size_t bytes = 0;
  std::size_t taken = 0;
  for (int events = 0; events < kBatchEvents && taken < kBatchBytes; ++events) {
    // Closed means the link is being destroyed, maybe by the callback just run: touch nothing.
    const std::shared_ptr<const HallCallbacks> current = inbox->Current();
    if (!current || !inbox->Take(call, bytes)) return;
    call(*current);
    taken += bytes;
  }
  if (inbox->Current() && inbox->MoreWaiting()) link->AskWakeUp(kBatchPauseMs);
}

}  // namespace GAMELAUNCHER

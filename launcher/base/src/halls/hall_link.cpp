#include "core/base/halls/hall_link.h"

#include <mutex>
#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

// The callbacks as one unit that is replaced whole, so a delivery runs a consistent set even
// while Connect or destruction replaces it; the old set is let go outside the lock. Beside them,
// the events that wait for the owner thread.
struct HallLink::Inbox {
  using Call = std::function<void(const HallCallbacks&)>;

  explicit Inbox(InboxLoad limit) : events(limit) {}

  void Set(HallCallbacks callbacks) {
    auto next = std::make_shared<const HallCallbacks>(std::move(callbacks));
    std::lock_guard<std::mutex> guard(lock);
    current.swap(next);
  }

  void Close() {
    std::shared_ptr<const HallCallbacks> old;
    {
      std::lock_guard<std::mutex> guard(lock);
      current.swap(old);
    }
    events.Close();
  }

  // Null once closed.
  std::shared_ptr<const HallCallbacks> Current() {
    std::lock_guard<std::mutex> guard(lock);
    return current;
  }

  std::mutex lock;
  std::shared_ptr<const HallCallbacks> current;
  BoundedInbox<Call> events;
};

HallLink::HallLink(InboxLoad limit) : inbox_(std::make_shared<Inbox>(limit)) {}

HallLink::~HallLink() {
  DV_CHECK_THREAD(owner_, "HallLink");
  inbox_->Close();
  stopPolling_ = true;
  if (manager_) manager_->wakeup();
  poller_.Join();
  manager_.reset();
  tasks_.reset();
}

bool HallLink::Connect(HallCallbacks callbacks, const std::function<hallnet::ConnectionId(hallnet::Manager&)>& open) {
  DV_CHECK_THREAD(owner_, "HallLink");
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
  if (poller_.Start([this] { Poll(); })) {
    return true;
  }
  WriteLog(L"%s", L"[hall link] poll thread not started.");
  // Unpolled, the connection would never move: it goes, without events.
  manager_.reset();
  connection_ = 0;
  return false;
}

void HallLink::Poll() {
  bool paused = false;
  while (!stopPolling_) {
    // At the limit the hall waits in its socket until a batch has made room (TakeBatch wakes us).
    const bool hold = inbox_->events.HoldsLimit();
    if (hold != paused) {
      manager_->pauseReading(connection_, hold);
      paused = hold;
    }
    manager_->poll(kPollWaitMs);
  }
}

InboxLoad HallLink::inboxPeak() const { return inbox_->events.peak(); }

bool HallLink::Close() {
  DV_CHECK_THREAD(owner_, "HallLink");
  return manager_ && connection_ != 0 && manager_->close(connection_);
}

bool HallLink::CloseAndWait(std::chrono::milliseconds bound) {
  DV_CHECK_THREAD(owner_, "HallLink");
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
  if (inbox_->events.Add(std::move(call), bytes)) AskWakeUp(0);
}

void HallLink::AskWakeUp(int delayMs) {
  if (!toOwner_.PostAfter(std::chrono::milliseconds(delayMs), [this, inbox = inbox_] { TakeBatch(this, inbox); })) {
    inbox_->events.WakeUpLost();
  }
}

void HallLink::TakeBatch(HallLink* link, const std::shared_ptr<Inbox>& inbox) {
  DV_CHECK_THREAD(link->owner_, "HallLink");
  Inbox::Call call;
  const auto batchEnd = std::chrono::steady_clock::now() + kBatchTime;
  do {
    // Closed means the link is being destroyed, maybe by the callback just run: touch nothing.
    const std::shared_ptr<const HallCallbacks> current = inbox->Current();
    if (!current) return;
    if (!inbox->events.Take(call)) break;
    call(*current);
  } while (std::chrono::steady_clock::now() < batchEnd);
  if (!inbox->Current()) return;
  const BoundedInbox<Inbox::Call>::BatchEnd end = inbox->events.EndBatch();
  if (end.roomAgain) link->manager_->wakeup();
  if (end.askWake) link->AskWakeUp(kBatchPauseMs);
}

}  // namespace GAMELAUNCHER

// What the two local hall clients share: one connection of a hallnet manager polled on a worker
// the link owns, and the delivery of its events, as UI tasks, to the client's callbacks on the
// thread that connected.
//
// Thread rules:
// - Connect, the sends of the clients and destruction belong to the owner thread (the one that
//   connects; destruction may also come from a callback). Events arrive on the poll thread and
//   are handed over as tasks (UiTaskPoster); the callbacks run on the owner thread, each only when
//   set. Builds with thread checks stop at an owner-side call (Connect, Close, CloseAndWait,
//   manager, destruction, a batch) from another thread; the first of them names the owner.
// - Sending and polling share the manager, which serialises them itself; no lock of the link is
//   held while the manager or a callback is called.
// - Once destruction has begun no callback starts, a close it causes is not delivered, and
//   deliveries still waiting are dropped. The poll thread is asked to stop (flag and wakeup) and
//   joined before the manager goes; a join past kStopWait is logged and still waits.
// - Events wait in the link's bounded inbox (bounded_inbox.h), and the owner thread takes them in
//   batches: one wake-up is asked for while any wait, and a batch ends once its callbacks have run
//   for kBatchTime. What is left then waits for a timer of kBatchPauseMs, so that a hall's flood
//   lets the thread's own messages, timers and quit come first; a timer fires no sooner than
//   10 ms, so a shorter batch would leave the thread idle most of the time while a hall floods it.
// - While the inbox holds its limit (kInboxEvents events or kInboxBytes bytes) the poll thread
//   reads nothing from the connection, until a batch has made room: the hall waits in its
//   socket. Its sends and a close by the owner go on; a WebSocket close handshake waits for the
//   hall's answer like any other read. As the limit is looked at before each poll, the inbox
//   holds at most its limit and what one poll read: one TCP read (receive capacity), or the
//   WebSocket messages that one read completed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/tasks/bounded_inbox.h"
#include "core/base/tasks/ui_tasks.h"
#include "hallnet/manager.h"
#include "support/threads/owned_worker.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

struct HallCallbacks {
  std::function<void(bool)> onConnected;  // only ever called with true
  std::function<void(const std::string&)> onMessage;
  std::function<void()> onClosed;
};

class HallLink {
 public:
  static constexpr int kPollWaitMs = 1000;
  static constexpr std::chrono::milliseconds kBatchTime{25};
  static constexpr int kBatchPauseMs = 10;
  static constexpr std::chrono::milliseconds kStopWait{600};
  static constexpr std::size_t kInboxEvents = 1024;
  static constexpr std::size_t kInboxBytes = 256 * 1024;

  // limit: of the inbox; tests shorten it.
  explicit HallLink(InboxLoad limit = InboxLoad{kInboxEvents, kInboxBytes});
  ~HallLink();
  HallLink(const HallLink&) = delete;
  HallLink& operator=(const HallLink&) = delete;

  // Takes the callbacks and opens the connection with open (0: none, a malformed address), then
  // starts polling on the link's worker; events are handed to this thread. A link connects once:
  // false, with nothing changed, when it has a connection already. False also when this thread's
  // message window or the poll thread cannot be made (the connection, if opened, is dropped
  // without events).
  bool Connect(HallCallbacks callbacks, const std::function<hallnet::ConnectionId(hallnet::Manager&)>& open);

  // Ends the connection in order through the manager: what was queued goes out first (a
  // WebSocket link does its close handshake), then onClosed follows as for a close by the hall.
  // False before Connect and once the connection is gone.
  bool Close();
  // Close, then waits on this thread, at most bound, for the connection's end: what was queued
  // before it is out, or the manager gave up on it. For a last word before the process ends. False
  // when no close started or the end did not come in time; onClosed follows later as after Close.
  bool CloseAndWait(std::chrono::milliseconds bound);

  // Null before the first Connect. The clients send through it, on the owner thread.
  hallnet::Manager* manager() const {
    DV_CHECK_THREAD(owner_, "HallLink");
    return manager_.get();
  }
  // 0 until connected; it keeps its value after the connection ends, the manager then refuses it.
  hallnet::ConnectionId connection() const { return connection_; }
  // The most events and bytes that waited for the owner thread at once.
  InboxLoad inboxPeak() const;

  // From the event handler on the poll thread.
  void DeliverConnected();
  void DeliverMessage(std::string message);
  void DeliverClosed();

 private:
  struct Inbox;

  // The poll thread's loop.
  void Poll();
  void Deliver(std::function<void(const HallCallbacks&)> call, std::size_t bytes);
  void AskWakeUp(int delayMs);
  // On the owner thread: one batch of the waiting events.
  static void TakeBatch(HallLink* link, const std::shared_ptr<Inbox>& inbox);

  // Shared with the wake-ups in flight, so that one that outlives the link finds it closed.
  const std::shared_ptr<Inbox> inbox_;
  const ThreadAffinity owner_{ThreadAffinity::kBindOnFirstUse};
  std::unique_ptr<hallnet::Manager> manager_;
  hallnet::ConnectionId connection_ = 0;
  std::unique_ptr<UiTaskOwner> tasks_;
  UiTaskPoster toOwner_;  // set before the poll thread starts
  std::atomic<bool> stopPolling_{false};
  OwnedWorker poller_{{L"hall link poll", kStopWait, nullptr}};
  // Set on the poll thread when the connection's end was seen.
  std::mutex endLock_;
  std::condition_variable endSeen_;
  bool ended_ = false;
};

}  // namespace GAMELAUNCHER

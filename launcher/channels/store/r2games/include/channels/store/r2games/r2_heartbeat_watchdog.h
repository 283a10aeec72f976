// The R2Games link's heartbeat watchdog: while the player is logged in through the hall, a thread
// sends the heartbeat every interval and, when the hall has been silent for longer than the
// timeout, asks the player whether to restart the game. OK restarts it (the hall is told, then
// the game closes after a short wait); Cancel gives the hall another timeout.
//
// One watchdog belongs to one link: Start after a login, again after a later login, keeps the one
// thread. The thread holds only the shared record of the last heartbeat and copies of the
// actions, never its owner. Stop (and the destructor) ends it and joins it, at once, except while
// it asks the player: no end waits for a person's answer, so the thread is then left to the
// application's end (OwnedWorker), and acts on no answer that comes after Stop. A Start after Stop
// runs a new thread.
//
// Threads: Start, Stop and the destructor on the owner's thread; Renew from any thread. The
// actions run on the watchdog's thread: they hand their work to the owner's thread themselves.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

struct R2HeartbeatTimes {
  std::chrono::milliseconds interval{10000};
  std::chrono::milliseconds timeout{60000};
  std::chrono::milliseconds restartWait{1000};
};

struct R2HeartbeatActions {
  std::function<void()> sendHeartbeat;
  // The player's answer to the restart question: true for OK. Blocks the watchdog's thread until a
  // person answers.
  std::function<bool()> askRestart;
  // Tells the hall the game restarts.
  std::function<void()> restartGame;
  // Closes the game (or ends the launcher without one), the wait after restartGame later.
  std::function<void()> closeGame;
};

class R2HeartbeatWatchdog {
 public:
  R2HeartbeatWatchdog(R2HeartbeatTimes times, R2HeartbeatActions actions);
  ~R2HeartbeatWatchdog() { Stop(); }
  R2HeartbeatWatchdog(const R2HeartbeatWatchdog&) = delete;
  R2HeartbeatWatchdog& operator=(const R2HeartbeatWatchdog&) = delete;

  // Renews the record and starts the thread unless it runs.
  void Start();
  void Stop();
  // A heartbeat from the hall.
  void Renew();
  bool running() const { return worker_ && worker_->joinable(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Record {
    std::atomic<Clock::rep> lastHeartbeat{0};
  };

  static void Watch(const std::shared_ptr<Record>& record, const R2HeartbeatTimes& times,
                    const R2HeartbeatActions& actions, const StopSignal& stop, PersonWait& question);

  const R2HeartbeatTimes times_;
  const R2HeartbeatActions actions_;
  const std::shared_ptr<Record> record_ = std::make_shared<Record>();
  // A new one for each thread: a thread left asking keeps its stop request and its mark.
  std::unique_ptr<OwnedWorker> worker_;
};

}  // namespace GAMELAUNCHER

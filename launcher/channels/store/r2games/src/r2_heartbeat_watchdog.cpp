/*
 * Watches the hall link's heartbeat on a worker thread: the worker sends a heartbeat each interval
 * and, once the last renewal is older than the timeout, asks the player whether to restart the
 * game. Renew stamps the shared record and the worker reads it. Start renews first, so a fresh
 * watch never times out at once; Stop requests the stop and joins.
 */
#include "channels/store/r2games/r2_heartbeat_watchdog.h"

#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

R2HeartbeatWatchdog::R2HeartbeatWatchdog(R2HeartbeatTimes times, R2HeartbeatActions actions)
    : times_(times), actions_(std::move(actions)) {}

void R2HeartbeatWatchdog::Start() {
  Renew();
  // A second Start only renews: the running worker keeps the times and actions it was first given.
  if (running()) return;
  worker_ = std::make_unique<OwnedWorker>(OwnedWorkerSettings{L"r2 heartbeat watchdog"});
  // The body keeps its own copies, the stop signal and the mark it is given, so nothing of this
  // object.
  worker_->Start([record = record_, times = times_, actions = actions_, stop = worker_->sharedSignal(),
                  question = worker_->sharedPersonWait()] { Watch(record, times, actions, *stop, *question); });
}

void R2HeartbeatWatchdog::Stop() {
  if (!worker_) return;
  worker_->RequestStop();
  worker_->Join();
}

void R2HeartbeatWatchdog::Renew() { record_->lastHeartbeat = Clock::now().time_since_epoch().count(); }

void R2HeartbeatWatchdog::Watch(const std::shared_ptr<Record>& record, const R2HeartbeatTimes& times,
                                const R2HeartbeatActions& actions, const StopSignal& stop, PersonWait& question) {
  while (!stop.requested()) {
    actions.sendHeartbeat();
    if (stop.WaitFor(times.interval)) return;
    // The stamp is a count of Clock ticks, so it is rebuilt into a time point of that same clock.
    const Clock::time_point last{Clock::duration(record->lastHeartbeat.load())};
    if (Clock::now() - last <= times.timeout) continue;
    WriteLog(L"%s", L"[vtvgame hall] R2Client websocket heart timeout. and will restart game...");
    // A false Begin ends the watch without asking.
    if (!question.Begin(stop)) return;
    const bool restart = actions.askRestart();
    question.End();
    if (stop.requested()) return;
    if (!restart) {
      // A declined restart restamps the record, so the timeout is counted again from now.
      record->lastHeartbeat = Clock::now().time_since_epoch().count();
      continue;
    }
    actions.restartGame();
    if (stop.WaitFor(times.restartWait)) return;
    actions.closeGame();
    return;
  }
}

}  // namespace GAMELAUNCHER

#include "channels/store/r2games/r2_heartbeat_watchdog.h"

#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

R2HeartbeatWatchdog::R2HeartbeatWatchdog(R2HeartbeatTimes times, R2HeartbeatActions actions)
    : times_(times), actions_(std::move(actions)), worker_(OwnedWorkerSettings{L"r2 heartbeat watchdog"}) {}

void R2HeartbeatWatchdog::Start() {
  Renew();
  if (worker_.joinable()) return;
  // The body keeps its own copies and the stop signal it is given, so nothing of this object.
  std::shared_ptr<StopSignal> stop = worker_.sharedSignal();
  worker_.Start([record = record_, times = times_, actions = actions_, stop] { Watch(record, times, actions, *stop); });
}

void R2HeartbeatWatchdog::Stop() {
  worker_.RequestStop();
  worker_.Join();
}

void R2HeartbeatWatchdog::Renew() { record_->lastHeartbeat = Clock::now().time_since_epoch().count(); }

void R2HeartbeatWatchdog::Watch(const std::shared_ptr<Record>& record, const R2HeartbeatTimes& times,
                                const R2HeartbeatActions& actions, StopSignal& stop) {
  while (!stop.requested()) {
    actions.sendHeartbeat();
    if (stop.WaitFor(times.interval)) return;
    const Clock::time_point last{Clock::duration(record->lastHeartbeat.load())};
    if (Clock::now() - last <= times.timeout) continue;
    WriteLog(L"%s", L"[vtvgame hall] R2Client websocket heart timeout. and will restart game...");
    if (!actions.askRestart()) {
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

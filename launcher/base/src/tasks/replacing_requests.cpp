/*
 * Runs each request body on its own thread with a fresh stop signal. Before a new one starts, the
 * previous newest signal is asked to stop. StopAll signals the newest and joins every thread.
 */
#include "core/base/tasks/replacing_requests.h"

#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

ReplacingRequests::~ReplacingRequests() { StopAll(); }

bool ReplacingRequests::Start(Body body) {
  if (newest_) newest_->Request();
  auto signal = std::make_shared<StopSignal>();
  if (!threads_.Start([signal, body = std::move(body)] { body(*signal); })) {
    WriteLog(L"%s", L"[requests] no thread for a request.");
    return false;
  }
  newest_ = std::move(signal);
  return true;
}

void ReplacingRequests::StopAll() {
  if (newest_) newest_->Request();
  newest_.reset();
  threads_.JoinAll();
}

}  // namespace GAMELAUNCHER

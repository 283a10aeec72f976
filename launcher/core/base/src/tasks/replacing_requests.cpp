/*
 * Runs each request on an OwnedThreads thread with its own StopSignal. Starting one requests a
 * stop on the previous one, and StopAll requests the newest and joins every thread.
 */
#include "core/base/tasks/replacing_requests.h"

#include <system_error>
#include <utility>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

ReplacingRequests::~ReplacingRequests() { StopAll(); }

bool ReplacingRequests::Start(Body body) {
  if (newest_) newest_->Request();
  auto signal = std::make_shared<StopSignal>();
  try {
    threads_.Start([signal, body = std::move(body)] { body(*signal); });
  } catch (const std::system_error&) {
    // The previous request was already asked to stop, and newest_ still points to it.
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

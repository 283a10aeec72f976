/*
 * Queues monitor texts and posts them in batches to the collection service from a background
 * worker. Start copies the configuration and resolves the address. It then hands the queue a
 * sender that captures copies of the address and the post bounds rather than this. A batch counts
 * as sent only when the reply's code reads 0.
 */
#include "report/monitor/monitor_warn_mgr.h"

#include "report/collection/collection_address.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

BatchQueueLogLines MonitorWorkerLogLines() {
  BatchQueueLogLines lines;
  lines.failedWhileStopping = L"[MonitorWarnMgr] Stop launcher client monitor two.";
  lines.retrying = L"[MonitorWarnMgr] Report launcher monitor data error, and will retry...";
  lines.drained = L"[MonitorWarnMgr] Stop launcher client monitor two.";
  lines.queueEnded = L"[MonitorWarnMgr] Stop launcher client monitor one.";
  return lines;
}

}  // namespace

MonitorWarnMgr& MonitorWarnMgr::GetInstance() {
  static MonitorWarnMgr instance;
  return instance;
}

MonitorWarnMgr::MonitorWarnMgr(const MonitorLimits& limits)
    : limits_(limits),
      queue_({kMaxBatch, std::chrono::milliseconds(0), limits.stopDrainWindow}, MonitorWorkerLogLines()) {}

MonitorWarnMgr::~MonitorWarnMgr() { Stop(); }

void MonitorWarnMgr::Start(const MonitorConfig& config, const std::string& url) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return;
    started_ = true;
    config_ = config;
    url_ = CollectUrlOrDefault(url);
    // The sender holds its own copies and calls a static member, so it touches no guarded state
    // and needs no lock.
    queue_.Start([url = url_, bounds = limits_.post](const std::string& body, const PostCancelCheck& cancelCheck) {
      return PostBatch(url, body, bounds, cancelCheck) == 0;
    });
  }
  // Logged after the lock is released; a repeated Start returns before this and logs nothing.
  WriteLog(L"%s", L"[MonitorWarnMgr] Start launcher client monitor.");
}

void MonitorWarnMgr::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    started_ = false;
  }
  // queue_.Stop runs outside mutex_, so the lock is not held while the worker drains.
  queue_.Stop();
}

void MonitorWarnMgr::AddWarning(const MonitorWarnInfo&) {}

// Goes straight to the queue without checking started_.
void MonitorWarnMgr::Push(const std::string& text) { queue_.Push(text); }

int MonitorWarnMgr::PostBatch(const std::string& url, const std::string& body, const PostBounds& bounds,
                              const PostCancelCheck& cancelCheck) {
  std::string reply;
  // -1 stands both for an HTTP failure and for a reply without a readable code.
  if (PostToCollection(url, body, reply, bounds, cancelCheck) != kHttpOk) return -1;
  int code = 0;
  return ReadReplyCode(reply, code) ? code : -1;
}

}  // namespace GAMELAUNCHER

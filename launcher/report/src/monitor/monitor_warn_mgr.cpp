#include "report/monitor/monitor_warn_mgr.h"

#include <utility>

#include "report/collection/batch_body.h"
#include "report/collection/collection_address.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

MonitorWarnMgr& MonitorWarnMgr::GetInstance() {
  static MonitorWarnMgr instance;
  return instance;
}

MonitorWarnMgr::MonitorWarnMgr(const MonitorLimits& limits) : limits_(limits) {}

MonitorWarnMgr::~MonitorWarnMgr() { Stop(); }

void MonitorWarnMgr::Start(const MonitorConfig& config, const std::string& url) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return;
    started_ = true;
    stopping_ = false;
    config_ = config;
    url_ = CollectUrlOrDefault(url);
    worker_ = std::thread(&MonitorWarnMgr::Run, this, url_);
  }
  WriteLog(L"%s", L"[MonitorWarnMgr] Start launcher client monitor.");
}

void MonitorWarnMgr::Stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
    started_ = false;
    stopping_ = true;
    drainUntil_ = Clock::now() + limits_.stopDrainWindow;
    worker = std::move(worker_);
  }
  wake_.notify_all();
  if (worker.joinable()) worker.join();
}

void MonitorWarnMgr::AddWarning(const MonitorWarnInfo&) {}

void MonitorWarnMgr::Push(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(text);
  }
  wake_.notify_all();
}

int MonitorWarnMgr::PostBatch(const std::string& url, const std::string& body, const PostBounds& bounds,
                              const PostCancelCheck& cancelCheck) {
  std::string reply;
  if (PostToCollection(url, body, reply, bounds, cancelCheck) != kHttpOk) return -1;
  int code = 0;
  return ReadReplyCode(reply, code) ? code : -1;
}

void MonitorWarnMgr::Run(std::string url) {
  const PostCancelCheck windowEnded = [this] { return StopWindowHasEnded(); };
  std::vector<std::string> batch;
  while (WaitForBatch(batch)) {
    const std::string body = JoinBatch(batch);
    if (PostBatch(url, body, limits_.post, windowEnded) != 0) {
      if (stopping_) {
        WriteLog(L"%s", L"[MonitorWarnMgr] Stop launcher client monitor two.");
        return;
      }
      WriteLog(L"%s", L"[MonitorWarnMgr] Report launcher monitor data error, and will retry...");
      PostBatch(url, body, limits_.post, windowEnded);
    }
    if (stopping_ && DrainIsOver()) {
      WriteLog(L"%s", L"[MonitorWarnMgr] Stop launcher client monitor two.");
      return;
    }
  }
  WriteLog(L"%s", L"[MonitorWarnMgr] Stop launcher client monitor one.");
}

bool MonitorWarnMgr::WaitForBatch(std::vector<std::string>& batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return !records_.empty() || stopping_; });
  if (records_.empty() || (stopping_ && Clock::now() >= drainUntil_)) return false;
  TakeBatch(batch);
  return true;
}

bool MonitorWarnMgr::DrainIsOver() {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.empty() || Clock::now() >= drainUntil_;
}

bool MonitorWarnMgr::StopWindowHasEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_ && Clock::now() >= drainUntil_;
}

// mutex_ held.
std::size_t MonitorWarnMgr::TakeBatch(std::vector<std::string>& batch) {
  return TakeOldest(records_, kMaxBatch, batch);
}

}  // namespace GAMELAUNCHER

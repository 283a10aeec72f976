// The warning monitor: one worker that posts queued monitor texts (each one JSON value) to the
// collection service in batches of at most five, "[" text "," text "]". A batch counts as
// delivered only on a reply {"code": 0}; anything else is logged and the batch posted once more,
// then dropped. AddWarning keeps nothing (the launcher's failure paths call it; no text reaches the
// queue but through Push).
//
// Threads:
// - Push and AddWarning may be called from any thread; Start and Stop belong to one thread.
// - The worker is owned: Stop and the destructor join it (every post is held to limits.post), so
//   it never outlives the monitor. Texts still queued at Stop are dropped.
// - Start after Stop starts a new worker. No lock is held while a post runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "report/collection/collection_post.h"
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

struct MonitorLimits {
  PostBounds post;
};

class MonitorWarnMgr {
 public:
  static constexpr std::size_t kMaxBatch = 5;

  static MonitorWarnMgr& GetInstance();

  explicit MonitorWarnMgr(const MonitorLimits& limits = MonitorLimits());
  ~MonitorWarnMgr();
  MonitorWarnMgr(const MonitorWarnMgr&) = delete;
  MonitorWarnMgr& operator=(const MonitorWarnMgr&) = delete;

  // Keeps the record and the address (the configuration's collect URL; empty means the built-in
  // one) and starts the worker; nothing while it runs.
  void Start(const MonitorConfig& config, const std::string& url);
  void Stop();

  void AddWarning(const MonitorWarnInfo& warning);
  void Push(const std::string& text);

  // The reply's integer "code"; -1 for a failed transfer or any other reply.
  static int PostBatch(const std::string& url, const std::string& body, const PostBounds& bounds);

 private:
  void Run(std::string url);
  std::size_t TakeBatch(std::vector<std::string>& batch);

  const MonitorLimits limits_;

  MonitorConfig config_;
  bool started_ = false;
  std::string url_;
  std::vector<std::string> records_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace GAMELAUNCHER

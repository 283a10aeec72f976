// The warning monitor: one worker that posts queued monitor texts (each one JSON value) to the
// collection service in batches of at most five, "[" text "," text "]". A batch counts as
// delivered only on a reply {"code": 0}; anything else is logged and the batch posted once more,
// then dropped. AddWarning keeps nothing (the launcher's failure paths call it; no text reaches the
// queue but through Push).
//
// Timing: at Stop the worker posts what is still queued for limits.stopDrainWindow (a failed post
// ends that, without the retry), then ends; a post still running when the window ends is cut off,
// so Stop returns within about a second of the window's end whatever the service does. What is
// left stays queued for the worker of a later Start. Every post is held to limits.post.
//
// Threads:
// - Push and AddWarning may be called from any thread; Start and Stop belong to one thread.
// - The worker is owned: Stop and the destructor join it, so it never outlives the monitor.
// - Start after Stop starts a new worker. No lock is held while a post runs.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "report/collection/batch_queue_worker.h"
#include "report/collection/collection_post.h"
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

struct MonitorLimits {
  std::chrono::milliseconds stopDrainWindow{2000};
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

  // The reply's integer "code"; -1 for a failed transfer (a cancel check that holds ends it) or
  // any other reply.
  static int PostBatch(const std::string& url, const std::string& body, const PostBounds& bounds,
                       const PostCancelCheck& cancelCheck = {});

 private:
  const MonitorLimits limits_;

  MonitorConfig config_;
  bool started_ = false;
  std::string url_;
  std::mutex mutex_;
  // Last member: destroyed first, so its worker is joined before the rest goes.
  BatchQueueWorker queue_;
};

}  // namespace GAMELAUNCHER

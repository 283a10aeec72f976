// Turns tracking requests into jobs kept in appsflyer_queue_<app id>.json (SDK data folder) and
// posts them, one at a time, on a worker thread it owns. Session and in-app jobs wait until
// first_open has been accepted or refused for good; transient failures are retried with a
// growing delay, a limited number of times.
//
// Delivery is at least once: a job stays in the file until its post has been classified, so a
// process killed during a post sends it again on the next run.
//
// The file has one writer, a saver thread of its own: a request only joins the queue in memory
// (bounded, an in-app event beyond the limit is refused with a warning) and wakes the saver, which
// writes whatever has changed meanwhile in one go. So a burst of events costs its callers no file
// access and the disk one write per batch.
//
// Thread rules:
// - Every member may be called from any thread but the worker and the saver. None waits for a post
//   or a write (but waitUntilSaved): the worker posts and the saver writes without the lock that the
//   calls take, and shutdown ends a post still waiting for the service (an outcome that came first
//   is saved before the worker ends).
// - Lock order: the caller's locks (tracking client), then this one. The worker and the saver call
//   nothing outside the dispatcher but the service, the file and the logger.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_job.h"
#include "sdk/tracking/service/plsdk_mini_appsflyer_service.h"

namespace PelmorSDKPC {

struct PLSDKMiniAppsflyerDispatcherLimits {
  std::int32_t maxQueueSize = 500;  // in-app events and retries beyond it are dropped
  std::int32_t maxAttempts = 3;     // retries of a transient failure
  // The n-th retry waits n steps; a stored next retry is never further away than the last one.
  std::chrono::milliseconds backoffStep{1000};
  // While jobs wait for a first_open that is not queued: one is put in front, posted after this.
  std::chrono::milliseconds firstOpenWait{250};
  // How long shutdown lets a post still out finish, so that its outcome is kept, before it ends
  // the post (the HTTP client looks about once a second).
  std::chrono::milliseconds stopGrace{1000};
};

enum class PLSDKMiniAppsflyerSendOutcome {
  Success,       // 202
  NonRetryable,  // 4xx but 408 and 429: dropped; a first_open one blocks first_open
  Transient,     // no response, 408, 429, 5xx: retried
  Permanent,     // any other status: dropped
};

PLSDKMiniAppsflyerSendOutcome classifySendResult(const PLSDKMiniAppsflyerSendResult& result);

class PLSDKMiniAppsflyerDispatcher {
 public:
  explicit PLSDKMiniAppsflyerDispatcher(const PLSDKMiniAppsflyerDispatcherLimits& limits = {});
  ~PLSDKMiniAppsflyerDispatcher();
  PLSDKMiniAppsflyerDispatcher(const PLSDKMiniAppsflyerDispatcher&) = delete;
  PLSDKMiniAppsflyerDispatcher& operator=(const PLSDKMiniAppsflyerDispatcher&) = delete;

  // Loads the app's queue file and starts the worker. False for an empty value or a worker that
  // cannot start; true at once when already running (the new values are ignored).
  bool initialize(const std::string& devKey, const std::string& appId, const std::string& platform,
                  const std::string& customDeviceId);
  // Carried by the next request built.
  void setCustomerUserId(const std::string& customerUserId);
  bool isFirstOpenSent();

  // Each false only when not initialized (and for an in-app event without a name or one that
  // finds the queue full).
  bool enqueueEnsureFirstOpen();
  bool enqueueSession();
  bool enqueueInappEvent(const std::string& eventName, const nlohmann::json& params);

  // Waits until the file holds every change requested before the call. False when a write failed,
  // the wait ran out or the dispatcher is not running.
  bool waitUntilSaved(std::chrono::milliseconds wait);

  // Stops and joins the worker, then the saver once it has written the last changes.
  void shutdown();

 private:
  // What the worker needs of the members for one post, copied under the lock.
  struct PostFacts {
    std::string devKey;
    std::string appId;
    std::string platform;
    std::string customDeviceId;
    std::string customerUserId;
  };

  bool loadQueue();
  // Wakes the saver for a change of the queue or the flags.
  void markChanged();
  void saverLoop();
  std::string queueFilePath() const;
  void upsertJob(const PLSDKMiniAppsflyerJob& job);
  void workerLoop();
  PLSDKMiniAppsflyerSendResult sendJob(const PLSDKMiniAppsflyerJob& job, const PostFacts& facts);
  // The eligible job with the earliest next retry; queue size when none.
  std::size_t chooseJob() const;
  void settle(std::size_t index, const PLSDKMiniAppsflyerSendResult& result);
  void retry(std::size_t index, const PLSDKMiniAppsflyerSendResult& result);
  void dropFirstOpenJobs();
  std::chrono::milliseconds longestRetryDelay() const;

  const PLSDKMiniAppsflyerDispatcherLimits limits_;
  std::mutex lifecycleMutex_;  // initialize and shutdown, one at a time; taken before mutex_
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  std::thread saver_;
  std::condition_variable saverWake_;
  std::condition_variable savedWake_;  // a write was tried
  std::uint64_t changes_ = 0;          // changes so far
  std::uint64_t triedChanges_ = 0;     // changes the last write tried to keep
  std::uint64_t savedChanges_ = 0;     // changes the file holds
  bool saverStop_ = false;             // write what is left, then end
  std::atomic<bool> stopRequested_{false};
  std::chrono::steady_clock::time_point stopDeadline_;  // written before stopRequested_ is set
  bool running_ = false;
  bool initialized_ = false;
  std::string devKey_;
  std::string appId_;
  std::string platform_;
  std::string customDeviceId_;
  std::string customerUserId_;
  std::string folder_;
  PLSDKMiniAppsflyerQueueFile file_;  // the flags and the queue, as the saver writes them
  // The index in the queue of the job being posted. While a post is out the queue only grows at
  // the back and its jobs change in place, so the index stays the job's.
  std::size_t postingIndex_ = 0;
  bool posting_ = false;
  PLSDKMiniAppsflyerService service_;  // the worker's alone
};

}  // namespace PelmorSDKPC

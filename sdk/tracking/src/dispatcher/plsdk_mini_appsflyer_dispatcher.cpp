/*
 * Runs the persistent job queue behind the tracking client. Enqueue calls add or merge jobs under
 * mutex_. A worker thread posts them one at a time through the service with the lock released, and
 * a saver thread writes the queue file whenever changes_ moves past what it last tried. Until
 * first_open is accepted or blocked, only first_open jobs are posted; each result is classified
 * and the job is removed, dropped or re-queued with a linear backoff. initialize must succeed
 * before any enqueue is accepted. shutdown stops the worker first, then lets the saver make its
 * last write.
 */
#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_dispatcher.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "sdk/base/files/plsdk_atomic_file.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/tracking/state/plsdk_tracking_files.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kMiniAppsflyerDispatcherTag = "PLSDKMiniAppsflyerDispatcher";
using JobType = PLSDKMiniAppsflyerJobType;

}  // namespace

// Maps a post to an outcome: ok wins; any other 4xx except 408 and 429 is NonRetryable; no
// response (0), 408, 429 and 5xx are Transient; anything else is Permanent. For example, 404 gives
// NonRetryable, 503 gives Transient, and a 302 or a 2xx other than 202 gives Permanent.
PLSDKMiniAppsflyerSendOutcome classifySendResult(const PLSDKMiniAppsflyerSendResult& result) {
  const long status = result.httpStatus;
  if (result.ok) return PLSDKMiniAppsflyerSendOutcome::Success;
  if (status >= 400 && status <= 499 && status != 408 && status != 429) {
    return PLSDKMiniAppsflyerSendOutcome::NonRetryable;
  }
  if (status == 0 || status == 408 || status == 429 || status >= 500) return PLSDKMiniAppsflyerSendOutcome::Transient;
  return PLSDKMiniAppsflyerSendOutcome::Permanent;
}

PLSDKMiniAppsflyerDispatcher::PLSDKMiniAppsflyerDispatcher(const PLSDKMiniAppsflyerDispatcherLimits& limits)
    : limits_(limits) {}

PLSDKMiniAppsflyerDispatcher::~PLSDKMiniAppsflyerDispatcher() { shutdown(); }

bool PLSDKMiniAppsflyerDispatcher::initialize(const std::string& devKey, const std::string& appId,
                                              const std::string& platform, const std::string& customDeviceId) {
  // lifecycleMutex_ keeps initialize and shutdown from overlapping. mutex_ guards the queue and
  // the counters, and the new threads block on it until this call returns.
  std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
  std::unique_lock<std::mutex> lock(mutex_);
  if (running_) {
    logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag, "Already running. Skipping initialize.");
    return true;
  }
  if (devKey.empty() || appId.empty() || platform.empty() || customDeviceId.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                  "initialize failed: devKey/appId/platform/customDeviceId "
                  "must not be empty.");
    return false;
  }
  devKey_ = devKey;
  appId_ = appId;
  platform_ = platform;
  customDeviceId_ = customDeviceId;
  folder_ = trackingDataDirectory();
  // Left by a run that was killed while it wrote.
  const std::size_t removed = removeTemporariesOf(queueFilePath());
  if (removed > 0) {
    logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag,
                  "Removed {} temporary queue files of an earlier run.", removed);
  }
  if (!loadQueue()) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag, "Queue load failed. Continuing with empty queue.");
    file_.queue.clear();
  }
  stopRequested_ = false;
  saverStop_ = false;
  // The counters start equal, so the saver has nothing to write until the first change.
  changes_ = triedChanges_ = savedChanges_ = 0;
  try {
    // The saver starts first, so a failed worker start is the only case that leaves a thread to
    // undo.
    saver_ = std::thread(&PLSDKMiniAppsflyerDispatcher::saverLoop, this);
  } catch (const std::system_error& error) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                  "initialize failed: cannot start the saver. err={}", error.what());
    return false;
  }
  try {
    worker_ = std::thread(&PLSDKMiniAppsflyerDispatcher::workerLoop, this);
  } catch (const std::system_error& error) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                  "initialize failed: cannot start the worker. err={}", error.what());
    saverStop_ = true;
    saverWake_.notify_all();
    // Unlocked before the join because the saver needs mutex_ to see saverStop_ and return.
    lock.unlock();
    saver_.join();
    return false;
  }
  running_ = true;
  initialized_ = true;
  logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag,
                "Initialized dispatcher. queue_size={} first_open_sent={}", file_.queue.size(), file_.firstOpenSent);
  wake_.notify_all();
  return true;
}

void PLSDKMiniAppsflyerDispatcher::setCustomerUserId(const std::string& customerUserId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The worker reads this when it builds each post's facts, so a new id applies from the next post
  // on.
  customerUserId_ = customerUserId;
}

bool PLSDKMiniAppsflyerDispatcher::isFirstOpenSent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_.firstOpenSent;
}

bool PLSDKMiniAppsflyerDispatcher::enqueueEnsureFirstOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag,
                  "enqueueEnsureFirstOpen rejected: not initialized.");
    return false;
  }
  // Returns true without queuing anything when first_open is already accepted or blocked.
  if (file_.firstOpenSent) return true;
  if (file_.firstOpenBlocked) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag,
                  "enqueueEnsureFirstOpen ignored: first_open is blocked due "
                  "to non-retryable failure.");
    return true;
  }
  // upsertJob merges this into any queued first_open, including one being posted, so repeated
  // calls add no second job.
  upsertJob(makeJob(JobType::FirstOpen, PLSDKMiniAppsflyerUtils::nowMsUtc()));
  markChanged();
  wake_.notify_all();
  return true;
}

bool PLSDKMiniAppsflyerDispatcher::enqueueSession() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag, "enqueueSession rejected: not initialized.");
    return false;
  }
  // A queued session is refreshed rather than duplicated; neither this path nor the first_open
  // path checks maxQueueSize.
  upsertJob(makeJob(JobType::Session, PLSDKMiniAppsflyerUtils::nowMsUtc()));
  markChanged();
  wake_.notify_all();
  return true;
}

bool PLSDKMiniAppsflyerDispatcher::enqueueInappEvent(const std::string& eventName, const nlohmann::json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag, "enqueueInappEvent rejected: not initialized.");
    return false;
  }
  if (eventName.empty()) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag, "enqueueInappEvent rejected: eventName is empty.");
    return false;
  }
  PLSDKMiniAppsflyerJob job = makeJob(JobType::Inapp, PLSDKMiniAppsflyerUtils::nowMsUtc());
  job.eventName = eventName;
  // Parameters that are not a JSON object are replaced by an empty object.
  job.eventParams = params.is_object() ? params : nlohmann::json::object();
  // When the queue is full, the new event is dropped, the queued ones stay, and the caller gets
  // false.
  if (file_.queue.size() >= static_cast<std::size_t>(limits_.maxQueueSize)) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag, "Queue full. Dropping newest inapp event. event={}",
                  eventName);
    return false;
  }
  file_.queue.push_back(std::move(job));
  markChanged();
  wake_.notify_all();
  return true;
}

bool PLSDKMiniAppsflyerDispatcher::waitUntilSaved(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // False before initialize and once shutdown has finished.
  if (!running_) return false;
  // target counts every change so far, including the caller's own enqueue. Example: changes_ is 7.
  // A successful write covering 7 sets savedChanges_ to 7 and gives true; a failed one sets only
  // triedChanges_ and gives false without waiting out the time.
  const std::uint64_t target = changes_;
  savedWake_.wait_for(lock, wait, [&] { return triedChanges_ >= target; });
  return savedChanges_ >= target;
}

void PLSDKMiniAppsflyerDispatcher::shutdown() {
  std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return;
    // A post already under way gets until stopDeadline_ to finish before sendJob's abort check
    // fires.
    stopDeadline_ = std::chrono::steady_clock::now() + limits_.stopGrace;
    stopRequested_ = true;
    wake_.notify_all();
  }
  // Joined outside mutex_, because the worker needs that lock to leave its loop.
  if (worker_.joinable()) worker_.join();
  {
    // Nothing is accepted from here on, so the saver's last write keeps every accepted job.
    std::lock_guard<std::mutex> lock(mutex_);
    initialized_ = false;
    saverStop_ = true;
    saverWake_.notify_all();
  }
  // The saver writes every change not yet tried before it returns, so the file matches the final
  // queue.
  if (saver_.joinable()) saver_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  // Callers waiting in waitUntilSaved wake now and read the counters the last write left.
  savedWake_.notify_all();
  logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag, "Shutdown dispatcher.");
}

std::string PLSDKMiniAppsflyerDispatcher::queueFilePath() const {
  // The queue file is "appsflyer_queue_" plus the app id's name part plus ".json", inside folder_.
  return trackingFilePath(folder_, "appsflyer_queue_", appId_);
}

bool PLSDKMiniAppsflyerDispatcher::loadQueue() {
  if (appId_.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag, "loadQueue failed: appId is empty.");
    return false;
  }
  const std::string path = queueFilePath();
  const std::optional<std::string> text = readWholeFile(path);
  if (!text) {
    logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag, "Queue file not found. Starting fresh. path={}",
                  path);
    // A missing file means a first run: an empty queue and first_open not yet accepted.
    file_.queue.clear();
    file_.firstOpenSent = false;
    return true;
  }
  PLSDKMiniAppsflyerQueueFileRead read =
      parseQueueFile(*text, PLSDKMiniAppsflyerUtils::nowMsUtc(),
                     static_cast<std::size_t>(std::max(limits_.maxQueueSize, 0)), limits_.maxAttempts + 1);
  file_ = std::move(read.file);
  // On a parse error, file_ already holds what the parser returned; initialize then clears only
  // its queue.
  if (!read.error.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag, "Failed to parse queue file. path={} err={}", path,
                  read.error);
    return false;
  }
  if (read.corruptJobs > 0) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag,
                  "Dropped {} corrupt jobs (attempt out of range). path={}", read.corruptJobs, path);
  }
  // A first_open already settled is never posted again, whatever the file still lists.
  if (file_.firstOpenSent || file_.firstOpenBlocked) dropFirstOpenJobs();
  logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag, "Loaded queue. path={} size={} first_open_sent={}",
                path, file_.queue.size(), file_.firstOpenSent);
  return true;
}

void PLSDKMiniAppsflyerDispatcher::markChanged() {
  // Callers hold mutex_. The saver compares changes_ with triedChanges_ to know a write is due.
  ++changes_;
  saverWake_.notify_one();
}

void PLSDKMiniAppsflyerDispatcher::saverLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    saverWake_.wait(lock, [this] { return saverStop_ || changes_ != triedChanges_; });
    // The loop returns only on stop with nothing left to write, so a stop still flushes pending
    // changes first.
    if (changes_ == triedChanges_) return;
    // covered is fixed before the lock is dropped. Changes made during the write raise changes_
    // past it, and the loop then writes again.
    const std::uint64_t covered = changes_;
    const std::string path = queueFilePath();
    std::string error;
    try {
      // Serialized under the lock to get a consistent snapshot, then written without it so
      // enqueues and the worker are not held up by disk I/O.
      const std::string text = serializeQueueFile(file_);
      lock.unlock();
      error = writeFileAtomically(path, text);
      lock.lock();
    } catch (const std::exception& failure) {
      // An exception may arrive with the lock held or released, so the lock is retaken only when
      // it was given up.
      if (!lock.owns_lock()) lock.lock();
      error = failure.what();
    }
    // A failed write is tried again with the next change; the jobs stay in memory meanwhile.
    triedChanges_ = covered;
    if (error.empty()) {
      savedChanges_ = covered;
    } else {
      logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag, "saveQueue failed. path={} err={}", path, error);
    }
    savedWake_.notify_all();
  }
}

// Runs under mutex_. Merges a first_open or session into a queued job of the same type, or appends
// it when none matches.
void PLSDKMiniAppsflyerDispatcher::upsertJob(const PLSDKMiniAppsflyerJob& job) {
  for (std::size_t i = 0; i < file_.queue.size(); ++i) {
    PLSDKMiniAppsflyerJob& queued = file_.queue[i];
    if (queued.type != job.type) continue;
    if (job.type == JobType::FirstOpen) {
      // A first_open being posted stands for this one too.
      queued.nextRetryAtMsUtc = std::min(queued.nextRetryAtMsUtc, job.nextRetryAtMsUtc);
      return;
    }
    // A session being posted reports an earlier start; this one needs a post of its own.
    if (posting_ && i == postingIndex_) continue;
    // The merged session becomes a fresh report: newest start time, new id, attempt reset to 0,
    // and due no later than the new request. Example: a session at attempt 2 still waiting on its
    // backoff goes back to attempt 0 and takes the new job's due time if that is earlier.
    queued.createdAtMsUtc = job.createdAtMsUtc;
    queued.nextRetryAtMsUtc = std::min(queued.nextRetryAtMsUtc, job.nextRetryAtMsUtc);
    queued.attempt = 0;
    queued.id = job.id;
    return;
  }
  file_.queue.push_back(job);
}

std::chrono::milliseconds PLSDKMiniAppsflyerDispatcher::longestRetryDelay() const {
  // Example: a 30 s backoffStep with maxAttempts 5 gives 150 s; a maxAttempts below 1 counts as 1.
  return limits_.backoffStep * std::max(limits_.maxAttempts, 1);
}

std::size_t PLSDKMiniAppsflyerDispatcher::chooseJob() const {
  // Until first_open is accepted or blocked, only first_open jobs are eligible, so no session or
  // in-app event is posted before it.
  const bool allEligible = file_.firstOpenSent || file_.firstOpenBlocked;
  std::size_t chosen = file_.queue.size();
  for (std::size_t i = 0; i < file_.queue.size(); ++i) {
    const PLSDKMiniAppsflyerJob& job = file_.queue[i];
    if (!allEligible && job.type != JobType::FirstOpen) continue;
    // The eligible job due earliest wins; on a tie, the one nearer the front wins, since only a
    // strictly earlier time replaces the choice. Returns the queue size when nothing is eligible.
    if (chosen == file_.queue.size() || job.nextRetryAtMsUtc < file_.queue[chosen].nextRetryAtMsUtc) chosen = i;
  }
  return chosen;
}

void PLSDKMiniAppsflyerDispatcher::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopRequested_) {
    if (file_.queue.empty()) {
      wake_.wait(lock, [this] { return stopRequested_ || !file_.queue.empty(); });
      continue;
    }
    const std::int64_t now = PLSDKMiniAppsflyerUtils::nowMsUtc();
    const std::size_t index = chooseJob();
    // Nothing eligible means first_open is unsettled but no first_open job is queued, as after one
    // was dropped as Permanent, for too many attempts or for a full queue. A fresh job is put in
    // front, and the worker waits firstOpenWait, or until an enqueue wakes it, before posting it.
    if (index == file_.queue.size()) {
      file_.queue.push_front(makeJob(JobType::FirstOpen, now));
      markChanged();
      wake_.wait_until(lock, std::chrono::steady_clock::now() + limits_.firstOpenWait);
      continue;
    }
    PLSDKMiniAppsflyerJob& chosen = file_.queue[index];
    // A time far ahead (a clock set back, an edited file) would hold the queue for ever.
    const std::int64_t latest = now + longestRetryDelay().count();
    // Example: with now at 1,000,000 ms and a longest delay of 150,000 ms, a job due at 5,000,000
    // is clamped to 1,150,000.
    if (chosen.nextRetryAtMsUtc > latest) chosen.nextRetryAtMsUtc = latest;
    if (chosen.nextRetryAtMsUtc > now) {
      // The wait spans the wall-clock gap on the steady clock. Any enqueue wakes it early, and the
      // job is chosen again.
      wake_.wait_until(lock,
                       std::chrono::steady_clock::now() + std::chrono::milliseconds(chosen.nextRetryAtMsUtc - now));
      continue;
    }
    // Copies are taken under the lock because the post runs with mutex_ released while other
    // threads may add to the queue.
    const PLSDKMiniAppsflyerJob job = chosen;
    const PostFacts facts{devKey_, appId_, platform_, customDeviceId_, customerUserId_};
    // While posting_ is set, other threads only append jobs or edit them in place, so index still
    // names the posted job when settle runs. upsertJob uses postingIndex_ to leave that session
    // alone.
    posting_ = true;
    postingIndex_ = index;
    lock.unlock();
    const PLSDKMiniAppsflyerSendResult result = sendJob(job, facts);
    lock.lock();
    posting_ = false;
    // A post that the stop cut short has no outcome: the job stays as it was, for the next run.
    if (stopRequested_ && result.httpStatus == 0) break;
    // An answered post is settled even during a stop, so its result reaches the queue file the
    // saver writes last.
    settle(index, result);
    markChanged();
  }
}

PLSDKMiniAppsflyerSendResult PLSDKMiniAppsflyerDispatcher::sendJob(const PLSDKMiniAppsflyerJob& job,
                                                                   const PostFacts& facts) {
  // Abort is asked only after shutdown and only once stopGrace has run out, so a post in flight
  // gets the whole grace period to finish.
  const std::function<bool()> stopping = [this] {
    return stopRequested_ && std::chrono::steady_clock::now() >= stopDeadline_;
  };
  // Each post gets a fresh context, so a retried job goes out with a new time stamp and request
  // id, not those of its first try.
  const PLSDKMiniAppsflyerRequestContext context = PLSDKMiniAppsflyerService::buildRequestContext(
      facts.appId, facts.platform, facts.customDeviceId, facts.customerUserId);
  if (job.type == JobType::FirstOpen) return service_.sendFirstOpen(facts.devKey, context, stopping);
  if (job.type == JobType::Session) return service_.sendSession(facts.devKey, context, stopping);
  PLSDKMiniAppsflyerInappContext inapp;
  inapp.request = context;
  inapp.eventName = job.eventName;
  inapp.eventValue = job.eventParams.is_object() ? job.eventParams : nlohmann::json::object();
  return service_.sendInapp(facts.devKey, inapp, stopping);
}

// Removes every first_open job. Used once first_open is accepted or blocked, after which none may
// be posted again.
void PLSDKMiniAppsflyerDispatcher::dropFirstOpenJobs() {
  auto& queue = file_.queue;
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [](const PLSDKMiniAppsflyerJob& job) { return job.type == JobType::FirstOpen; }),
              queue.end());
}

void PLSDKMiniAppsflyerDispatcher::settle(std::size_t index, const PLSDKMiniAppsflyerSendResult& result) {
  // A copy, because the erase below would leave a reference dangling.
  const PLSDKMiniAppsflyerJob job = file_.queue[index];
  const char* type = jobTypeText(job.type);
  switch (classifySendResult(result)) {
    case PLSDKMiniAppsflyerSendOutcome::Success:
      logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerDispatcherTag, "Job success. type={} id={}", type, job.id);
      file_.queue.erase(file_.queue.begin() + static_cast<std::ptrdiff_t>(index));
      if (job.type == JobType::FirstOpen) {
        // Accepting first_open makes all other jobs eligible in chooseJob.
        file_.firstOpenSent = true;
        dropFirstOpenJobs();
      }
      return;
    case PLSDKMiniAppsflyerSendOutcome::NonRetryable:
      file_.queue.erase(file_.queue.begin() + static_cast<std::ptrdiff_t>(index));
      if (job.type == JobType::FirstOpen) {
        logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                      "first_open non-retryable failure. Blocking future "
                      "first_open to avoid infinite loop. id={} {}",
                      job.id, result.summary());
        // Blocking also makes the other jobs eligible and stops enqueueEnsureFirstOpen from
        // queuing first_open, so a rejected first_open is not posted again in a loop.
        file_.firstOpenBlocked = true;
        dropFirstOpenJobs();
      } else {
        logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                      "Job non-retryable failure. Dropping. type={} id={} {}", type, job.id, result.summary());
      }
      return;
    case PLSDKMiniAppsflyerSendOutcome::Permanent:
      logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                    "Job permanent failure (not retryable). Dropping. type={} id={} {}", type, job.id,
                    result.summary());
      // A Permanent first_open is dropped without blocking, so workerLoop queues a new one after
      // firstOpenWait.
      file_.queue.erase(file_.queue.begin() + static_cast<std::ptrdiff_t>(index));
      return;
    case PLSDKMiniAppsflyerSendOutcome::Transient:
      retry(index, result);
      return;
  }
}

void PLSDKMiniAppsflyerDispatcher::retry(std::size_t index, const PLSDKMiniAppsflyerSendResult& result) {
  PLSDKMiniAppsflyerJob job = file_.queue[index];
  // The job leaves its place and goes to the back of the queue with its new due time.
  file_.queue.erase(file_.queue.begin() + static_cast<std::ptrdiff_t>(index));
  const char* type = jobTypeText(job.type);
  job.attempt += 1;
  // Example: maxAttempts 5 lets a job be posted six times (attempts 0 to 5). The sixth transient
  // failure makes attempt 6 and drops the job.
  if (job.attempt > limits_.maxAttempts) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerDispatcherTag,
                  "Job exceeded max attempts. Dropping. type={} id={} {}", type, job.id, result.summary());
    return;
  }
  // The delay grows linearly: with a 30 s backoffStep, attempt 1 waits 30 s and attempt 3 waits 90
  // s.
  const std::int64_t delayMs = std::max(job.attempt, 1) * limits_.backoffStep.count();
  job.nextRetryAtMsUtc = PLSDKMiniAppsflyerUtils::nowMsUtc() + delayMs;
  // Checked after the job's own removal, so a retry finds room unless new jobs filled the queue
  // while it was being posted.
  if (file_.queue.size() >= static_cast<std::size_t>(limits_.maxQueueSize)) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag,
                  "Queue full. Dropping retry job. type={} id={} attempt={} {}", type, job.id, job.attempt,
                  result.summary());
    return;
  }
  logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerDispatcherTag,
                "Job transient failure. Re-queued. type={} id={} attempt={} "
                "next_in_ms={} {}",
                type, job.id, job.attempt, delayMs, result.summary());
  file_.queue.push_back(std::move(job));
}

}  // namespace PelmorSDKPC

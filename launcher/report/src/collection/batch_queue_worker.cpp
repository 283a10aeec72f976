/*
 * Collects texts pushed from any thread and posts them in batches on one worker thread. Push and
 * the worker share texts_, aloneSince_ and drainUntil_ under the stop signal's lock. A post
 * happens once two texts wait, or once a single text has waited loneRecordWait, taking at most
 * maxBatch texts. Stop sets a drain deadline, requests the stop and joins. Until the deadline the
 * worker keeps posting what is queued, and a post's cancel check reports when the window has
 * ended.
 */
#include "report/collection/batch_queue_worker.h"

#include <utility>

#include "report/collection/batch_body.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

BatchQueueWorker::BatchQueueWorker(const BatchQueueLimits& limits, const BatchQueueLogLines& lines)
    // Stop's own wait is the drain window; the bound is what a post cut off at its end may take.
    : limits_(limits), lines_(lines), worker_({L"batch queue", limits.stopDrainWindow + std::chrono::seconds(2), nullptr}) {}

BatchQueueWorker::~BatchQueueWorker() { Stop(); }

// aloneSince_ is stamped only when the queue goes from empty to one text, so the lone wait counts
// from the oldest waiting text.
void BatchQueueWorker::Push(std::string text) {
  {
    StopSignal::Lock lock = worker_.signal().Guard();
    if (texts_.empty()) aloneSince_ = Clock::now();
    texts_.push_back(std::move(text));
  }
  worker_.signal().Wake();
}

void BatchQueueWorker::Start(BatchPost post) {
  worker_.Start([this, post = std::move(post)] { Run(post); });
}

void BatchQueueWorker::Stop() {
  // Returns at once when worker_ is not joinable, e.g. when Start never ran.
  if (!worker_.joinable()) return;
  {
    // Set before the request: the worker reads it once it sees the request.
    StopSignal::Lock lock = worker_.signal().Guard();
    drainUntil_ = Clock::now() + limits_.stopDrainWindow;
  }
  worker_.RequestStop();
  worker_.Join();
}

void BatchQueueWorker::Run(const BatchPost& post) {
  const StopSignal& stopping = worker_.signal();
  const PostCancelCheck windowEnded = [this] { return StopWindowHasEnded(); };
  std::vector<std::string> batch;
  while (WaitForBatch(batch)) {
    const std::string body = JoinBatch(batch);
    // A failed post is retried once unless a stop was requested. The retry's result is not
    // checked, so the batch is dropped either way.
    if (!post(body, windowEnded)) {
      if (stopping.requested()) {
        Log(lines_.failedWhileStopping);
        return;
      }
      Log(lines_.retrying);
      post(body, windowEnded);
    }
    // Once a stop is requested, the worker ends after a post when the queue is empty or the drain
    // deadline has passed.
    if (stopping.requested() && DrainIsOver()) {
      Log(lines_.drained);
      return;
    }
  }
  Log(lines_.queueEnded);
}

// Blocks until a batch is due and fills it; returns false when the worker should end. With
// loneRecordWait 2 s, one text pushed at t=0 waits until t=2 unless a second text arrives first.
bool BatchQueueWorker::WaitForBatch(std::vector<std::string>& batch) {
  const StopSignal& signal = worker_.signal();
  StopSignal::Lock lock = signal.Guard();
  for (;;) {
    const auto now = Clock::now();
    if (signal.requested()) {
      if (texts_.empty() || now >= drainUntil_) return false;
      break;
    }
    if (texts_.size() >= 2) break;
    if (texts_.empty()) {
      signal.Wait(lock, [this] { return !texts_.empty(); });
      continue;
    }
    const auto due = aloneSince_ + limits_.loneRecordWait;
    if (now >= due) break;
    signal.WaitUntil(lock, due, [this] { return texts_.size() >= 2; });
  }
  TakeOldest(texts_, limits_.maxBatch, batch);
  // Texts left behind restart the lone-record clock from now.
  if (!texts_.empty()) aloneSince_ = Clock::now();
  return true;
}

bool BatchQueueWorker::DrainIsOver() {
  StopSignal::Lock lock = worker_.signal().Guard();
  return texts_.empty() || Clock::now() >= drainUntil_;
}

bool BatchQueueWorker::StopWindowHasEnded() {
  StopSignal::Lock lock = worker_.signal().Guard();
  return worker_.signal().requested() && Clock::now() >= drainUntil_;
}

void BatchQueueWorker::Log(const wchar_t* line) {
  if (line != nullptr) WriteLog(L"%s", line);
}

}  // namespace GAMELAUNCHER

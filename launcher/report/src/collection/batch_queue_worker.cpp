#include "report/collection/batch_queue_worker.h"

#include <utility>

#include "report/collection/batch_body.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

BatchQueueWorker::BatchQueueWorker(const BatchQueueLimits& limits, const BatchQueueLogLines& lines)
    : limits_(limits), lines_(lines) {}

BatchQueueWorker::~BatchQueueWorker() { Stop(); }

void BatchQueueWorker::Push(std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (texts_.empty()) aloneSince_ = Clock::now();
    texts_.push_back(std::move(text));
  }
  wake_.notify_all();
}

void BatchQueueWorker::Start(BatchPost post) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (worker_.joinable()) return;
  stopping_ = false;
  worker_ = std::thread([this, post = std::move(post)] { Run(post); });
}

void BatchQueueWorker::Stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
    drainUntil_ = Clock::now() + limits_.stopDrainWindow;
    worker = std::move(worker_);
  }
  wake_.notify_all();
  worker.join();
}

void BatchQueueWorker::Run(const BatchPost& post) {
  const PostCancelCheck windowEnded = [this] { return StopWindowHasEnded(); };
  std::vector<std::string> batch;
  while (WaitForBatch(batch)) {
    const std::string body = JoinBatch(batch);
    if (!post(body, windowEnded)) {
      if (stopping_) {
        Log(lines_.failedWhileStopping);
        return;
      }
      Log(lines_.retrying);
      post(body, windowEnded);
    }
    if (stopping_ && DrainIsOver()) {
      Log(lines_.drained);
      return;
    }
  }
  Log(lines_.queueEnded);
}

bool BatchQueueWorker::WaitForBatch(std::vector<std::string>& batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto now = Clock::now();
    if (stopping_) {
      if (texts_.empty() || now >= drainUntil_) return false;
      break;
    }
    if (texts_.size() >= 2) break;
    if (texts_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = aloneSince_ + limits_.loneRecordWait;
    if (now >= due) break;
    wake_.wait_until(lock, due);
  }
  TakeOldest(texts_, limits_.maxBatch, batch);
  if (!texts_.empty()) aloneSince_ = Clock::now();
  return true;
}

bool BatchQueueWorker::DrainIsOver() {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_.empty() || Clock::now() >= drainUntil_;
}

bool BatchQueueWorker::StopWindowHasEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_ && Clock::now() >= drainUntil_;
}

void BatchQueueWorker::Log(const wchar_t* line) {
  if (line != nullptr) WriteLog(L"%s", line);
}

}  // namespace GAMELAUNCHER

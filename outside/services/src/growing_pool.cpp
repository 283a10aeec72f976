/*
 * Jobs are queued under one mutex. enqueue either wakes an idle worker or starts a new thread, and
 * each worker keeps taking jobs until shutdown finds the queue empty.
 */
#include "growing_pool.h"

#include <utility>

namespace services {

GrowingPool::~GrowingPool() { shutdown(); }

void GrowingPool::enqueue(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  // A worker woken but not yet running still counts as idle, so each job has its own.
  if (idle_ >= jobs_.size()) {
    jobReady_.notify_one();
  } else {
    workers_.emplace_back([this] { Work(); });
  }
}

void GrowingPool::shutdown() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    workers.swap(workers_);
  }
  jobReady_.notify_all();
  for (std::thread& worker : workers) worker.join();
}

void GrowingPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    // The queue is empty here only when stopping, so queued jobs still run before workers leave.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace services

/*
 * Runs queued jobs one at a time, in the order they were queued, on a single owned worker thread.
 * Run, Stop and the worker loop share the queue and the stopped flag under the worker's
 * stop-signal lock. Stop drops every job not yet run, requests stop and joins the worker.
 */
#include "support/threads/serial_jobs.h"

#include <utility>

namespace GAMELAUNCHER {

SerialJobs::SerialJobs(OwnedWorkerSettings settings) : worker_(std::move(settings)) {
  started_ = worker_.Start([this] { RunJobs(); });
}

SerialJobs::~SerialJobs() { Stop(); }

bool SerialJobs::Run(Job job) {
  {
    auto lock = worker_.signal().Guard();
    // Jobs queued after Stop, or after the worker failed to start, are refused.
    if (stopped_ || !started_) return false;
    jobs_.push_back(std::move(job));
  }
  worker_.signal().Wake();
  return true;
}

void SerialJobs::Stop() {
  // Destroyed outside the lock: a job may hold what calls back into this object.
  std::deque<Job> dropped;
  {
    auto lock = worker_.signal().Guard();
    stopped_ = true;
    dropped.swap(jobs_);
  }
  worker_.RequestStop();
  worker_.Join();
}

void SerialJobs::RunJobs() {
  const StopSignal& signal = worker_.signal();
  while (true) {
    Job job;
    {
      auto lock = signal.Guard();
      if (!signal.Wait(lock, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The job runs outside the lock, so Run can queue more work while it runs.
    job(signal.flag());
  }
}

}  // namespace GAMELAUNCHER

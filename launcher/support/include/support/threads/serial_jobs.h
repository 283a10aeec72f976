// Jobs run one after another, in the order queued, on one owned worker.
//
// Thread rules: every member may be called from any thread, the worker's own included (a job that
// queues a further one). No lock is held while a job runs. Stop (and the destructor) drops the
// jobs not yet run, raises the stop flag the running one was handed, and joins the worker within
// the settings' bound (a join past it is logged and still waits; on the worker's own thread it is
// handed over).
#pragma once

#include <atomic>
#include <deque>
#include <functional>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

class SerialJobs {
 public:
  // The job gets the stop flag: it ends its own work early when the flag holds.
  using Job = std::function<void(const std::atomic<bool>& stop)>;

  explicit SerialJobs(OwnedWorkerSettings settings);
  ~SerialJobs();
  SerialJobs(const SerialJobs&) = delete;
  SerialJobs& operator=(const SerialJobs&) = delete;

  // Queues the job; false once stopped, or when the worker could not be made.
  bool Run(Job job);
  void Stop();

 private:
  void RunJobs();

  OwnedWorker worker_;
  bool started_ = false;
  std::deque<Job> jobs_;  // guarded by the worker signal's lock
  bool stopped_ = false;  // guarded by the worker signal's lock
};

}  // namespace GAMELAUNCHER

// Workers an object starts one after another, each ending by itself (a request, an upload), and
// owns until they end. Each thread is an OwnedWorker with the settings given here, so a join past
// the bound is logged, a join on a worker's own thread hands it over, and a thread that cannot be
// made is a failure, not an exception.
//
// Thread rules: every member may be called from any thread. Start first joins the workers that
// have ended; JoinAll, and the destructor, wait for every worker started before them. They ask no
// body to stop: the owner tells its bodies, as it tells them to end early. No lock is held while a
// body runs or a worker is joined.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

class OwnedWorkers {
 public:
  explicit OwnedWorkers(OwnedWorkerSettings settings = OwnedWorkerSettings());
  ~OwnedWorkers();
  OwnedWorkers(const OwnedWorkers&) = delete;
  OwnedWorkers& operator=(const OwnedWorkers&) = delete;

  // Runs body on a new worker; false when no thread can be made (logged).
  bool Start(std::function<void()> body);
  void JoinAll();

 private:
  const OwnedWorkerSettings settings_;
  std::mutex lock_;
  std::list<std::unique_ptr<OwnedWorker>> workers_;
};

}  // namespace GAMELAUNCHER

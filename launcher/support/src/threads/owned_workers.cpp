/*
 * Runs any number of bodies, each on its own OwnedWorker that shares the same settings. Each Start
 * first removes and joins workers whose bodies have finished. Then it starts a new worker and
 * keeps it only if its thread began. JoinAll, also run by the destructor, joins every worker held
 * at the time of the call.
 */
#include "support/threads/owned_workers.h"

#include <iterator>
#include <utility>

namespace GAMELAUNCHER {

OwnedWorkers::OwnedWorkers(OwnedWorkerSettings settings) : settings_(std::move(settings)) {}

OwnedWorkers::~OwnedWorkers() { JoinAll(); }

bool OwnedWorkers::Start(std::function<void()> body) {
  std::list<std::unique_ptr<OwnedWorker>> ended;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto worker = workers_.begin(); worker != workers_.end();) {
      const auto next = std::next(worker);
      // Finished workers are spliced out under the lock. The iterator is advanced beforehand,
      // because splicing moves the node.
      if ((*worker)->finished()) ended.splice(ended.end(), workers_, worker);
      worker = next;
    }
  }
  // Joining happens outside the lock, so a slow join does not block other callers.
  for (auto& worker : ended) worker->Join();
  auto worker = std::make_unique<OwnedWorker>(settings_);
  // A worker whose thread did not start is destroyed here and never listed.
  if (!worker->Start(std::move(body))) return false;
  std::lock_guard<std::mutex> guard(lock_);
  workers_.push_back(std::move(worker));
  return true;
}

void OwnedWorkers::JoinAll() {
  std::list<std::unique_ptr<OwnedWorker>> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The swap empties the list under the lock. Workers started during the joins go into the new
    // list and are not joined by this call.
    all.swap(workers_);
  }
  for (auto& worker : all) worker->Join();
}

}  // namespace GAMELAUNCHER

#include "threads/worker_hand_over.h"

#include <mutex>
#include <utility>
#include <vector>

#include "support/log/launcher_log.h"
#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {
namespace threads_internal {
namespace {

struct WaitingWorker {
  std::thread thread;
  std::shared_ptr<PersonWait> wait;
};

class HandedWorkers {
 public:
  std::thread Take(std::thread replacement) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(last_, std::move(replacement));
  }

  static void Join(std::thread worker) {
    if (worker.joinable()) worker.join();
  }

  void Leave(WaitingWorker worker) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(worker));
  }

  // The workers left whose wait has ended; the others stay, for the process's end to stop.
  std::vector<std::thread> TakeDoneWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::thread> done;
    std::vector<WaitingWorker> still;
    for (WaitingWorker& worker : waiting_) {
      if (worker.wait->waiting()) {
        still.push_back(std::move(worker));
      } else {
        done.push_back(std::move(worker.thread));
      }
    }
    waiting_ = std::move(still);
    return done;
  }

  size_t StillWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
  }

 private:
  std::mutex mutex_;
  std::thread last_;
  std::vector<WaitingWorker> waiting_;
};

// Never destroyed: the process's end joins what it holds (JoinHandedOverWorkers, from main), not an
// exit handler, which would run after statics the thread may still use; a thread still waiting for
// a person is never joined, and its std::thread is never destroyed.
HandedWorkers& Workers() {
  static auto* const workers = new HandedWorkers;
  return *workers;
}

}  // namespace

void HandOverOwnWorker(std::thread worker) { HandedWorkers::Join(Workers().Take(std::move(worker))); }

void LeaveWaitingWorker(std::thread worker, std::shared_ptr<PersonWait> wait) {
  Workers().Leave({std::move(worker), std::move(wait)});
}

}  // namespace threads_internal

void JoinHandedOverWorkers() {
  using threads_internal::HandedWorkers;
  using threads_internal::Workers;
  HandedWorkers::Join(Workers().Take(std::thread()));
  for (std::thread& worker : Workers().TakeDoneWaiting()) HandedWorkers::Join(std::move(worker));
  if (const size_t waiting = Workers().StillWaiting()) {
    WriteLog(L"[workers] %zu still wait for a person; they end with the process", waiting);
  }
}

}  // namespace GAMELAUNCHER

#include "threads/worker_hand_over.h"

#include <mutex>
#include <utility>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {
namespace threads_internal {
namespace {

class HandedWorkers {
 public:
  std::thread Take(std::thread replacement) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(last_, std::move(replacement));
  }

  static void Join(std::thread worker) {
    if (worker.joinable()) worker.join();
  }

 private:
  std::mutex mutex_;
  std::thread last_;
};

// Never destroyed: the process's end joins what it holds (JoinHandedOverWorkers, from main), not an
// exit handler, which would run after statics the thread may still use.
HandedWorkers& Workers() {
  static auto* const workers = new HandedWorkers;
  return *workers;
}

}  // namespace

void HandOverOwnWorker(std::thread worker) { HandedWorkers::Join(Workers().Take(std::move(worker))); }

}  // namespace threads_internal

void JoinHandedOverWorkers() { threads_internal::HandedWorkers::Join(threads_internal::Workers().Take(std::thread())); }
}  // namespace GAMELAUNCHER

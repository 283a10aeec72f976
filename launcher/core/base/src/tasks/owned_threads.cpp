/*
 * Keeps each started thread in a list beside a flag it sets when its body returns. Start can then
 * join and drop the finished ones, and JoinAll takes the whole list out and joins it.
 */
#include "core/base/tasks/owned_threads.h"

#include <utility>

namespace GAMELAUNCHER {

OwnedThreads::~OwnedThreads() { JoinAll(); }

void OwnedThreads::Start(std::function<void()> body) {
  std::list<Owned> ended;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto owned = threads_.begin(); owned != threads_.end();) {
      const auto next = std::next(owned);
      // splice moves the node without touching the thread; the ended threads are joined after the
      // lock is let go.
      if (*owned->ended) ended.splice(ended.end(), threads_, owned);
      owned = next;
    }
  }
  for (Owned& owned : ended) owned.thread.join();
  auto flag = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([body = std::move(body), flag] {
    body();
    *flag = true;
  });
  std::lock_guard<std::mutex> guard(lock_);
  threads_.push_back({std::move(thread), std::move(flag)});
}

void OwnedThreads::JoinAll() {
  std::list<Owned> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    all.swap(threads_);
  }
  for (Owned& owned : all) owned.thread.join();
}

}  // namespace GAMELAUNCHER

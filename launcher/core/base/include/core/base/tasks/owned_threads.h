// Threads an object starts one after another, each ending by itself, and owns until they end.
//
// Thread rules: Start and JoinAll may be called from any thread but an owned one. Each Start first
// joins the threads that have ended; JoinAll, and the destructor, wait for every thread started
// before them. No lock is held while a body runs or while a thread is joined.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace GAMELAUNCHER {

class OwnedThreads {
 public:
  OwnedThreads() = default;
  ~OwnedThreads();
  OwnedThreads(const OwnedThreads&) = delete;
  OwnedThreads& operator=(const OwnedThreads&) = delete;

  // Runs body on a new thread; throws std::system_error, as std::thread does, when none can be made.
  void Start(std::function<void()> body);
  void JoinAll();

 private:
  struct Owned {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;  // set by the thread as its last step
  };

  std::mutex lock_;
  std::list<Owned> threads_;
};

}  // namespace GAMELAUNCHER

// The server's workers: made as connections come and need them, then kept for the next ones. No
// thread is made before the first connection (a test starts many servers), and connections held
// by the script (stalls, delays) or idle between requests never leave another waiting for a
// worker. The HTTP library calls shutdown once it takes no more connections; shutdown runs what is
// queued and joins every worker.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

class GrowingPool final : public httplib::TaskQueue {
 public:
  GrowingPool() = default;
  ~GrowingPool() override;
  GrowingPool(const GrowingPool&) = delete;
  GrowingPool& operator=(const GrowingPool&) = delete;

  void enqueue(std::function<void()> job) override;
  void shutdown() override;

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace services

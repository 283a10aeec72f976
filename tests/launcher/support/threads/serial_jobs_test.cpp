// The serial jobs on a real worker: jobs run one after another in the order queued, a job may
// queue the next, and Stop drops what has not run and tells the running job to end.
#include "support/threads/serial_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "kit/gate.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

OwnedWorkerSettings TestWorker() { return {L"test jobs", std::chrono::milliseconds(2000), nullptr}; }

class RunOrder {
 public:
  void Add(int job) {
    std::lock_guard<std::mutex> hold(lock_);
    order_.push_back(job);
  }
  std::vector<int> Get() const {
    std::lock_guard<std::mutex> hold(lock_);
    return order_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<int> order_;
};

TEST(SerialJobs, RunInTheOrderQueuedAlsoWhenAJobQueuesTheNext) {
  SerialJobs jobs(TestWorker());
  RunOrder order;
  kit::Gate first;
  ASSERT_TRUE(jobs.Run([&](const std::atomic<bool>&) {
    first.Wait();
    order.Add(1);
    jobs.Run([&](const std::atomic<bool>&) { order.Add(4); });
  }));
  ASSERT_TRUE(jobs.Run([&](const std::atomic<bool>&) { order.Add(2); }));
  ASSERT_TRUE(jobs.Run([&](const std::atomic<bool>&) { order.Add(3); }));
  first.Open();
  ASSERT_TRUE(kit::WaitUntil([&] { return order.Get().size() == 4; }));
  EXPECT_EQ(order.Get(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(SerialJobs, StopEndsTheRunningJobAndDropsTheRest) {
  SerialJobs jobs(TestWorker());
  std::atomic<bool> runningSawStop{false};
  std::atomic<bool> queuedRan{false};
  kit::Gate started;
  ASSERT_TRUE(jobs.Run([&](const std::atomic<bool>& stop) {
    started.Open();
    // Ends only when told to (the test's own deadline bounds it).
    runningSawStop = kit::WaitUntil([&stop] { return stop.load(); }, std::chrono::seconds(60));
  }));
  ASSERT_TRUE(jobs.Run([&](const std::atomic<bool>&) { queuedRan = true; }));
  ASSERT_TRUE(started.Wait());
  jobs.Stop();
  EXPECT_TRUE(runningSawStop);
  EXPECT_FALSE(queuedRan);
  EXPECT_FALSE(jobs.Run([&](const std::atomic<bool>&) { queuedRan = true; })) << "a job was queued after the stop";
}

}  // namespace
}  // namespace GAMELAUNCHER

#include "update/progress/progress_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Report {
  int percent;
  int64_t total;
  int64_t done;
  bool operator==(const Report& other) const {
    return percent == other.percent && total == other.total && done == other.done;
  }
};

std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << report.percent << "% " << report.done << "/" << report.total;
}

// What the configuration's callbacks received.
class Receiver {
 public:
  explicit Receiver(GameConfig& config) {
    config.onProgress.Set([this](int percent, int64_t total, int64_t done) {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({percent, total, done});
    });
    config.onText.Set([this](const std::wstring& text) {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_.push_back(text);
    });
    config.onLaunchTimeout.Set([this] { ++timeouts_; });
  }
  std::vector<Report> reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  std::vector<int> percents() const {
    std::vector<int> percents;
    for (const auto& report : reports()) percents.push_back(report.percent);
    return percents;
  }
  std::vector<std::wstring> texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }
  int timeouts() const { return timeouts_; }
  bool TimedOut() const {
    return kit::WaitUntil([this] { return timeouts_ > 0; });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
  std::vector<std::wstring> texts_;
  std::atomic<int> timeouts_{0};
};

// A download whose numbers the test sets; it notes when it was read.
class FakeSource : public IProgressSource {
 public:
  int32_t GetPercent() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    reads_.push_back(Clock::now());
    return percent;
  }
  int64_t GetDownloadedBytes() const override { return done; }
  int64_t GetTotalBytes() const override { return total; }
  std::vector<Clock::time_point> reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
  }

  std::atomic<int32_t> percent{0};
  std::atomic<int64_t> done{0};
  std::atomic<int64_t> total{0};

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Clock::time_point> reads_;
};

class ProgressHandlerTest : public testing::Test {
 protected:
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  Receiver receiver{*config};
};

// Every case ends by its short time-out, so the ramp has had many silent cycles after its top.
TEST_F(ProgressHandlerTest, RampMovesOneStepACycleAndNeverPassesItsTop) {
  struct Case {
    const char* name;
    int from;
    int to;
    std::vector<int> percents;
  };
  const Case cases[] = {
      {"zero to three", 0, 3, {1, 2, 3}},     {"one below the top", 89, 90, {90}},
      {"negative start", -2, 1, {-1, 0, 1}},  {"already at the top is no ramp", 5, 5, {}},
      {"above the top is no ramp", 7, 3, {}}, {"top zero is no ramp", -3, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto caseConfig = std::make_shared<GameConfig>();
    Receiver caseReceiver(*caseConfig);
    {
      ProgressHandler handler(caseConfig);
      handler.Start(c.from, c.to, 2, 300, nullptr);
      ASSERT_TRUE(caseReceiver.TimedOut());
    }
    EXPECT_EQ(caseReceiver.percents(), c.percents);
    for (const auto& report : caseReceiver.reports()) EXPECT_EQ(report, (Report{report.percent, 0, 0}));
    EXPECT_EQ(caseReceiver.timeouts(), 1);
  }
}

// Before each read the thread waits one period on the stop event and one on the update event, so
// the first read comes two periods after Start; an interval of 0 or less must not make it spin.
TEST_F(ProgressHandlerTest, IntervalOfZeroOrLessMeansHalfASecond) {
  struct Case {
    const char* name;
    int interval;
    std::chrono::milliseconds period;
  };
  const Case cases[] = {
      {"zero", 0, 500ms},
      {"negative", -40, 500ms},
      {"positive kept", 30, 30ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSource source;
    ProgressHandler handler(config);
    const auto started = Clock::now();
    handler.Start(0, 0, c.interval, 0, &source);
    ASSERT_TRUE(kit::WaitUntil([&] { return !source.reads().empty(); }));
    handler.Stop();
    EXPECT_GE(source.reads().front() - started, 2 * c.period);
  }
}

TEST_F(ProgressHandlerTest, SourceIsReportedOnlyOnceItsTotalIsKnown) {
  struct Case {
    const char* name;
    int64_t total;
    bool reported;
  };
  const Case cases[] = {
      {"total unknown", 0, false},
      {"total negative", -1, false},
      {"total known", 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto caseConfig = std::make_shared<GameConfig>();
    Receiver caseReceiver(*caseConfig);
    FakeSource source;
    source.percent = 40;
    source.done = 400;
    source.total = c.total;
    {
      ProgressHandler handler(caseConfig);
      handler.Start(0, 0, 2, 200, &source);
      ASSERT_TRUE(caseReceiver.TimedOut());
    }
    const auto reports = caseReceiver.reports();
    EXPECT_EQ(!reports.empty(), c.reported);
    for (const auto& report : reports) EXPECT_EQ(report, (Report{40, c.total, 400}));
  }
}

TEST_F(ProgressHandlerTest, TimeOutIsCalledOnceAndEndsTheWatch) {
  FakeSource source;
  source.total = 10;
  ProgressHandler handler(config);
  handler.Start(0, 0, 2, 100, &source);
  ASSERT_TRUE(receiver.TimedOut());
  const std::size_t readsAtTimeOut = source.reads().size();
  // A watch still running would read its source and time out again within a few cycles.
  EXPECT_FALSE(
      kit::WaitUntil([&] { return receiver.timeouts() > 1 || source.reads().size() > readsAtTimeOut; }, 300ms));
}

TEST_F(ProgressHandlerTest, StopBeforeTheTimeOutEndsTheWatchWithoutIt) {
  {
    ProgressHandler handler(config);
    handler.Start(0, 90, 2, 150, nullptr);
    ASSERT_TRUE(kit::WaitUntil([&] { return !receiver.reports().empty(); }));
    handler.Stop();
  }
  EXPECT_EQ(receiver.timeouts(), 0);
}

// The destructor of an owner that forgot Stop must not wait out a long interval.
TEST_F(ProgressHandlerTest, DestructorStopsAndJoinsTheThread) {
  auto handler = std::make_unique<ProgressHandler>(config);
  handler->Start(0, 90, 15000, 0, nullptr);
  auto destroyed = std::async(std::launch::async, [&handler] { handler.reset(); });
  EXPECT_EQ(destroyed.wait_for(5s), std::future_status::ready);
  ProgressStopOf(config)->set();  // lets a handler that failed to stop its thread end after all
}

// The update event belongs to one configuration: another one's handlers neither clear nor see it.
TEST_F(ProgressHandlerTest, EachConfigurationHasAnUpdateEventOfItsOwn) {
  auto other = std::make_shared<GameConfig>();
  ProgressStopOf(config)->set();
  ProgressHandler handler(other);
  EXPECT_TRUE(ProgressStopOf(config)->isSetted());
  EXPECT_FALSE(ProgressStopOf(other)->isSetted());
  EXPECT_EQ(ProgressStopOf(other), ProgressStopOf(other));
}

TEST_F(ProgressHandlerTest, ConfigurationUpdateEventIsClearedAndEndsTheWatch) {
  ProgressStopOf(config)->set();
  FakeSource source;
  source.total = 10;
  ProgressHandler handler(config);
  EXPECT_FALSE(ProgressStopOf(config)->isSetted());
  handler.Start(0, 0, 2, 0, &source);
  ASSERT_TRUE(kit::WaitUntil([&] { return !source.reads().empty(); }));
  ProgressStopOf(config)->set();
  // The watch notices within a cycle; after it no read comes however long one waits, so the test
  // waits for a read count that stays the same across several periods.
  std::size_t reads = static_cast<std::size_t>(-1);
  EXPECT_TRUE(kit::WaitUntil(
      [&] {
        const std::size_t now = source.reads().size();
        const bool settled = now == reads;
        reads = now;
        return settled;
      },
      10s, 50ms));
}

TEST_F(ProgressHandlerTest, LaterStartChangesTheValuesOfTheRunningWatch) {
  ProgressHandler handler(config);
  handler.Start(0, 2, 2, 0, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return receiver.percents().size() == 2; }));
  handler.Start(10, 13, 2, 0, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] {
    const auto percents = receiver.percents();
    return !percents.empty() && percents.back() == 13;
  }));
  handler.Stop();
  const auto percents = receiver.percents();
  EXPECT_EQ(*std::max_element(percents.begin(), percents.end()), 13);
}

TEST_F(ProgressHandlerTest, DirectSettersReportOnlyChanges) {
  ProgressHandler handler(config);
  handler.SetProgress(0);  // the starting value
  handler.SetProgress(5);
  handler.SetProgress(5);
  handler.SetProgress(6);
  handler.SetText(L"[1/2] a.dll");
  handler.SetText(L"[1/2] a.dll");
  handler.SetText(L"[2/2] b.dll");
  EXPECT_EQ(receiver.percents(), (std::vector<int>{5, 6}));
  EXPECT_EQ(receiver.texts(), (std::vector<std::wstring>{L"[1/2] a.dll", L"[2/2] b.dll"}));
}

}  // namespace
}  // namespace GAMELAUNCHER

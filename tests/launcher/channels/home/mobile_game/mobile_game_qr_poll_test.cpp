// The QR status polls: confirmed after some queries, timed out at the limit, and stopped with no
// result, each with a stop of its own.
#include "channels/home/mobile_game/mobile_game_qr_poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/wait.h"

namespace {

using GAMELAUNCHER::MobileGameQrPoll;

// The interval only shortens the waits. The case table shows the query count comes from
// limitSeconds: a 120 s limit ends after 39 queries, though 39 × 10 ms takes well under a second.
constexpr std::chrono::milliseconds kQuickPollInterval{10};

// Answers "waiting" until the query numbered confirmAt (from 1), then the confirmation.
struct ScriptedQrService {
  // confirmAt counts from 1. A value above the number of queries the limit allows never confirms.
  explicit ScriptedQrService(int confirmingQuery) : confirmAt(confirmingQuery) {}
  MobileGameQrPoll::Query Query() {
    return [this](const std::atomic<bool>&) {
      // The stop flag is ignored. The counter is atomic because it is read on the test thread
      // while the poll's thread increments it.
      return ++queries == confirmAt ? std::string(R"({"status":0,"data":{}})") : std::string(R"({"status":1})");
    };
  }
  MobileGameQrPoll::Result Result() {
    // The result may arrive on the poll's thread, so the mutex guards results against Results() on
    // the test thread.
    return [this](const std::string& reply) {
      std::lock_guard<std::mutex> lock(mutex);
      results.push_back(reply);
    };
  }
  std::vector<std::string> Results() {
    std::lock_guard<std::mutex> lock(mutex);
    return results;
  }

  const int confirmAt;
  std::atomic<int> queries{0};
  std::mutex mutex;
  std::vector<std::string> results;
};

TEST(MobileGameQrPoll, EndsAtTheFirstConfirmationOrAtTheLimit) {
  const struct {
    const char* name;
    int limitSeconds;
    int confirmAt;
    int queries;
    const char* result;
  } cases[] = {
      {"confirmed at the third query", 180, 3, 3, R"({"status":0,"data":{}})"},
      {"a limit of 120 allows 39 queries", 120, 1000, 39, GAMELAUNCHER::kMobileGameQrTimeOutReply},
      {"a limit of 3 allows none", 3, 1, 0, GAMELAUNCHER::kMobileGameQrTimeOutReply},
  };
  for (const auto& c : cases) {
    ScriptedQrService service(c.confirmAt);
    // The callbacks capture this. Declaring poll after service destroys the poll first, so no
    // callback outlives the service.
    MobileGameQrPoll poll(c.limitSeconds, kQuickPollInterval, service.Query(), service.Result());
    ASSERT_TRUE(poll.Start()) << c.name;
    ASSERT_TRUE(kit::WaitUntil([&] { return !service.Results().empty(); })) << c.name;
    // Exactly one result: the confirmation or the time-out ends the poll, and nothing follows it.
    EXPECT_EQ(service.Results(), std::vector<std::string>{c.result}) << c.name;
    EXPECT_EQ(service.queries, c.queries) << c.name;
  }
}

TEST(MobileGameQrPoll, AStoppedPollGivesNoResultAndANewOneDoesNotReviveIt) {
  ScriptedQrService first(1000);
  auto stopped = std::make_unique<MobileGameQrPoll>(180, kQuickPollInterval, first.Query(), first.Result());
  ASSERT_TRUE(stopped->Start());
  // At least two queries show the poll is under way before Stop.
  ASSERT_TRUE(kit::WaitUntil([&] { return first.queries >= 2; }));
  stopped->Stop();
  // The second poll confirms at its second query. This shows a fresh poll runs to its own result
  // while the stopped one stays silent.
  ScriptedQrService second(2);
  MobileGameQrPoll next(180, kQuickPollInterval, second.Query(), second.Result());
  ASSERT_TRUE(next.Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return !second.Results().empty(); }));
  const int queriesWhenStopped = first.queries;
  stopped.reset();  // joined
  EXPECT_TRUE(first.Results().empty());
  // One more query is allowed, since a query already under way when the count was taken may still
  // finish before the join.
  EXPECT_LE(first.queries, queriesWhenStopped + 1);
}

}  // namespace

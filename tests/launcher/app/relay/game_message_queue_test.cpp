// The queue's wake-up requests: one per drain, asked again after a request that failed and after a
// drain cut short; the game's end in its place among the messages; nothing once closed. And its
// bound: the game's reader waits at the limit until a drain makes room, the run ends, or the link
// to the game ends.
#include "core/app/relay/game_message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using Texts = std::vector<std::string>;

// A step: push a message or the game's end, drain everything queued, take one entry and stop the
// drain there, or close the queue.
struct QueueStep {
  enum Kind { kPush, kPushEnded, kDrain, kTakeOneAndYield, kClose } kind;
  std::string message;
};

constexpr char kEndedEntry[] = "<game ended>";

struct QueueCase {
  const char* name;
  std::vector<bool> wakeResults;  // what each request gives, in order; later ones succeed
  std::vector<QueueStep> steps;
  int expectedWakes;
  Texts expectedDrained;
};

void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

const std::vector<QueueCase> kQueueCases = {
    {"PendingRequestIsNotRepeated",
     {},
     {{QueueStep::kPush, "a"}, {QueueStep::kPush, "b"}, {QueueStep::kDrain, ""}},
     1,
     {"a", "b"}},
    {"EmptiedQueueLetsTheNextMessageAskAgain",
     {},
     {{QueueStep::kPush, "a"}, {QueueStep::kDrain, ""}, {QueueStep::kPush, "b"}, {QueueStep::kDrain, ""}},
     2,
     {"a", "b"}},
    // The window's queue was full for the first request: the messages must not wait for a wake-up
    // that never comes.
    {"FailedRequestIsAskedAgainByTheNextMessage",
     {false},
     {{QueueStep::kPush, "a"}, {QueueStep::kPush, "b"}, {QueueStep::kDrain, ""}},
     2,
     {"a", "b"}},
    {"EveryFailedRequestIsAskedAgain",
     {false, false},
     {{QueueStep::kPush, "a"}, {QueueStep::kPush, "b"}, {QueueStep::kPush, "c"}, {QueueStep::kPush, "d"}},
     3,
     {}},
    {"DrainOfAnEmptyQueueFindsNothing", {}, {{QueueStep::kDrain, ""}, {QueueStep::kPush, "a"}}, 1, {}},
    // A flood is run in batches: the rest waits for a wake-up of its own behind the window's
    // other messages.
    {"DrainCutShortAsksAgainForTheRest",
     {},
     {{QueueStep::kPush, "a"}, {QueueStep::kPush, "b"}, {QueueStep::kTakeOneAndYield, ""}, {QueueStep::kDrain, ""}},
     2,
     {"a", "b"}},
    {"DrainCutShortAtTheEndAsksNothing",
     {},
     {{QueueStep::kPush, "a"}, {QueueStep::kTakeOneAndYield, ""}, {QueueStep::kPush, "b"}, {QueueStep::kDrain, ""}},
     2,
     {"a", "b"}},
    {"FailedRequestForTheRestLeavesItToTheNextMessage",
     {true, false},
     {{QueueStep::kPush, "a"},
      {QueueStep::kPush, "b"},
      {QueueStep::kTakeOneAndYield, ""},
      {QueueStep::kPush, "c"},
      {QueueStep::kDrain, ""}},
     3,
     {"a", "b", "c"}},
    {"GameEndTakesItsPlaceAmongTheMessages",
     {},
     {{QueueStep::kPush, "a"}, {QueueStep::kPushEnded, ""}, {QueueStep::kPush, "b"}, {QueueStep::kDrain, ""}},
     1,
     {"a", kEndedEntry, "b"}},
    // The run ended: what the game sent after its last word is not run.
    {"ClosedQueueDropsWhatWaitsAndTakesNothingMore",
     {},
     {{QueueStep::kPush, "a"},
      {QueueStep::kClose, ""},
      {QueueStep::kPush, "b"},
      {QueueStep::kPushEnded, ""},
      {QueueStep::kDrain, ""}},
     1,
     {}},
};

std::string EntryText(const GameQueueEntry& entry) { return entry.endedProcess != 0 ? kEndedEntry : entry.message; }

class GameMessageQueueTest : public testing::TestWithParam<QueueCase> {};

TEST_P(GameMessageQueueTest, AsksForAWakeUpWhenNoneIsPending) {
  const QueueCase& c = GetParam();
  int wakes = 0;
  GameMessageQueue queue([&] {
    const bool delivered = static_cast<size_t>(wakes) >= c.wakeResults.size() || c.wakeResults[wakes];
    ++wakes;
    return delivered;
  });
  Texts drained;
  for (const QueueStep& step : c.steps) {
    GameQueueEntry entry;
    switch (step.kind) {
      case QueueStep::kPush:
        queue.Push(step.message);
        break;
      case QueueStep::kPushEnded:
        queue.PushGameEnded(7);
        break;
      case QueueStep::kDrain:
        while (queue.TakeFront(entry)) drained.push_back(EntryText(entry));
        break;
      case QueueStep::kTakeOneAndYield:
        if (queue.TakeFront(entry)) drained.push_back(EntryText(entry));
        queue.ContinueLater();
        break;
      case QueueStep::kClose:
        queue.Close();
        break;
    }
  }
  EXPECT_EQ(wakes, c.expectedWakes);
  EXPECT_EQ(drained, c.expectedDrained);
}

INSTANTIATE_TEST_SUITE_P(Requests, GameMessageQueueTest, testing::ValuesIn(kQueueCases),
                         [](const testing::TestParamInfo<QueueCase>& param) { return param.param.name; });

constexpr std::size_t kLimit = 4;
constexpr int kFlood = 50;

// The game's reader pushing a flood on a thread of its own into a queue of kLimit messages.
struct HeldBackReader : testing::Test {
  HeldBackReader()
      : reader([this] {
          for (int i = 0; i < kFlood; ++i) {
            queue.Push(std::to_string(i));
            ++pushed;
          }
        }) {}
  ~HeldBackReader() override {
    queue.Close();
    reader.join();
  }

  // Takes what waits, as one drain does, and ends the batch.
  std::vector<std::string> Drain() {
    std::vector<std::string> taken;
    GameQueueEntry entry;
    while (taken.size() <= kLimit && queue.TakeFront(entry)) taken.push_back(entry.message);
    queue.ContinueLater();
    return taken;
  }
  bool ReaderWaitsAtTheLimit() {
    return kit::WaitUntil([&] { return pushed == static_cast<int>(kLimit); });
  }

  GameMessageQueue queue{[] { return true; }, InboxLoad{kLimit, 1024 * 1024}};
  std::atomic<int> pushed{0};
  std::thread reader;
};

TEST_F(HeldBackReader, ItWaitsAtTheLimitAndEachDrainLetsItGoOnInOrder) {
  ASSERT_TRUE(ReaderWaitsAtTheLimit());
  std::vector<std::string> all;
  ASSERT_TRUE(kit::WaitUntil([&] {
    const std::vector<std::string> taken = Drain();
    EXPECT_LE(taken.size(), kLimit);
    all.insert(all.end(), taken.begin(), taken.end());
    return all.size() == static_cast<std::size_t>(kFlood);
  }));
  for (int i = 0; i < kFlood; ++i) EXPECT_EQ(all[i], std::to_string(i));
}

TEST_F(HeldBackReader, TheRunsEndLetsItReturnWithNothingQueued) {
  ASSERT_TRUE(ReaderWaitsAtTheLimit());
  queue.Close();
  ASSERT_TRUE(kit::WaitUntil([&] { return pushed == kFlood; }));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(HeldBackReader, TheLinksEndLetsItGoOnUntilTheNextDrain) {
  ASSERT_TRUE(ReaderWaitsAtTheLimit());
  queue.LetReaderPass();
  // Its link ends now: what it read still counts, in order.
  ASSERT_TRUE(kit::WaitUntil([&] { return pushed > static_cast<int>(kLimit); }));
  GameQueueEntry entry;
  for (std::size_t i = 0; i <= kLimit; ++i) {
    ASSERT_TRUE(queue.TakeFront(entry));
    EXPECT_EQ(entry.message, std::to_string(i));
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

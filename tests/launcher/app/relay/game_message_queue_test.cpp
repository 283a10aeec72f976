// The queue's wake-up requests: one per drain, asked again after a request that failed and after a
// drain cut short; the game's end in its place among the messages; nothing once closed.
#include "core/app/relay/game_message_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace GAMELAUNCHER

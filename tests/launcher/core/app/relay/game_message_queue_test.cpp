// The queue's wake-up requests: one per drain, and asked again after a request that failed.
#include "core/app/relay/game_message_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

using Texts = std::vector<std::string>;

// A step: push a message, or drain everything queued.
struct QueueStep {
  enum Kind { kPush, kDrain } kind;
  std::string message;
};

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
};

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
    if (step.kind == QueueStep::kPush) {
      queue.Push(step.message);
      continue;
    }
    std::string message;
    while (queue.TakeFront(message)) drained.push_back(message);
  }
  EXPECT_EQ(wakes, c.expectedWakes);
  EXPECT_EQ(drained, c.expectedDrained);
}

INSTANTIATE_TEST_SUITE_P(Requests, GameMessageQueueTest, testing::ValuesIn(kQueueCases),
                         [](const testing::TestParamInfo<QueueCase>& param) { return param.param.name; });

}  // namespace
}  // namespace GAMELAUNCHER

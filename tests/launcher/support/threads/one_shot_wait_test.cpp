// The one-shot wait: a late answer is dropped, only the first answer counts, and an answer from
// another thread reaches the waiter.
#include "support/threads/one_shot_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace GAMELAUNCHER {
namespace {

using TextWait = OneShotWait<std::pair<int, std::string>>;
constexpr std::chrono::milliseconds kNoWait{1};

TEST(OneShotWait, AnAnswerAfterTheBoundIsDropped) {
  TextWait wait;
  wait.Begin();
  EXPECT_FALSE(wait.End(kNoWait).has_value());
  EXPECT_FALSE(wait.Give({0, "1"})) << "the late answer was taken";
  wait.Begin();
  EXPECT_TRUE(wait.Give({0, "1"}));
  EXPECT_FALSE(wait.Give({0, "2"})) << "a second answer was taken";
  const auto answer = wait.End(kNoWait);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->second, "1");
}

TEST(OneShotWait, AnAnswerBeforeTheWaitOpensIsDropped) {
  TextWait wait;
  EXPECT_FALSE(wait.Give({0, "early"}));
  wait.Begin();
  EXPECT_FALSE(wait.End(kNoWait).has_value());
}

TEST(OneShotWait, AnAnswerFromAnotherThreadEndsTheWait) {
  TextWait wait;
  wait.Begin();
  std::thread answering([&wait] { wait.Give({7, "from the library"}); });
  // Bounded far beyond any machine's delay: the answer ends the wait, not the bound.
  const auto answer = wait.End(std::chrono::minutes(5));
  answering.join();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, 7);
}

}  // namespace
}  // namespace GAMELAUNCHER

#include "support/kept.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace GAMELAUNCHER {
namespace {

TEST(KeptTest, ThreadsMeetingTheFirstUseComputeOnce) {
  Kept<std::string> kept;
  std::atomic<int> computed{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  std::vector<std::string> answers(8);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      answers[i] = kept.Get([&] { return "answer " + std::to_string(++computed); });
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(computed, 1);
  EXPECT_EQ(answers, std::vector<std::string>(answers.size(), "answer 1"));
}

TEST(KeptTest, AnAnswerNotWorthKeepingIsAskedForAgain) {
  Kept<std::wstring> kept;
  std::vector<std::wstring> replies = {L"", L"", L"found", L"changed"};
  std::size_t asked = 0;
  auto ask = [&] { return replies[asked++]; };
  EXPECT_EQ(kept.GetKept(ask, KeepNonEmpty{}), nullptr);
  EXPECT_EQ(kept.Get(ask, KeepNonEmpty{}), L"");
  const std::wstring* found = kept.GetKept(ask, KeepNonEmpty{});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, L"found");
  EXPECT_EQ(kept.Get(ask, KeepNonEmpty{}), L"found");
  EXPECT_EQ(kept.GetKept(ask, KeepNonEmpty{}), found) << "the kept value never moves";
  EXPECT_EQ(asked, 3u);
}

}  // namespace
}  // namespace GAMELAUNCHER

// The run-time fields of the game configuration, written and read on several threads at once, and
// its callbacks replaced on one thread while others call them.
#include "core/base/config/game_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace GAMELAUNCHER {
namespace {

constexpr int kRounds = 20000;

// Texts long enough to live on the heap, so that a torn copy reads freed or mixed bytes.
const std::string kTextA(64, 'a');
const std::string kTextB(96, 'b');

bool IsWhole(const std::string& text) { return text.empty() || text == kTextA || text == kTextB; }

TEST(GameConfigThreadsTest, RunTimeFieldsAreReadWholeWhileWritten) {
  GameConfig config;
  std::atomic<bool> torn{false};
  std::vector<std::thread> threads;
  for (int writer = 0; writer < 2; ++writer) {
    threads.emplace_back([&config, writer] {
      for (int i = 0; i < kRounds; ++i) {
        const std::string& text = (i + writer) % 2 ? kTextA : kTextB;
        config.userId.Set(text);
        config.gameFolder.Set(text);
        config.loginData.Set(text);
        config.status = static_cast<uint16_t>(i % 24);
        config.doneBytes = (int64_t{1} << 40) + i;
        config.totalBytes.fetch_add(1);
      }
    });
  }
  for (int reader = 0; reader < 2; ++reader) {
    threads.emplace_back([&config, &torn] {
      for (int i = 0; i < kRounds; ++i) {
        if (!IsWhole(config.userId.Get()) || !IsWhole(config.gameFolder.Get()) || !IsWhole(config.loginData.Get()) ||
            config.status.load() > 23 ||
            (config.doneBytes.load() != 0 && config.doneBytes.load() < (int64_t{1} << 40))) {
          torn = true;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(torn);
  EXPECT_EQ(config.totalBytes, 2 * kRounds);
}

TEST(GameConfigThreadsTest, ACallbackReplacedWhileOthersCallIt) {
  GameConfig config;
  std::atomic<int64_t> calls{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> callers;
  for (int i = 0; i < 3; ++i) {
    callers.emplace_back([&] {
      while (!stop) config.onProgress.Call(50, 100, 50);
    });
  }
  // Each function owns its state; the one replaced must outlive the calls that copied it.
  for (int i = 0; i < kRounds; ++i) {
    auto owned = std::make_shared<std::vector<int>>(8, i);
    config.onProgress.Set([owned, &calls](int percent, int64_t total, int64_t done) {
      if (percent == 50 && total == 100 && done == 50 && owned->at(7) >= 0) ++calls;
    });
  }
  stop = true;
  for (std::thread& caller : callers) caller.join();
  EXPECT_TRUE(config.onProgress.Call(50, 100, 50));
  EXPECT_GT(calls, 0);
}

TEST(GameConfigThreadsTest, AnotherThreadMayReplaceACallbackWhileItRuns) {
  GameConfig config;
  std::promise<void> replaced;
  std::thread replacer;
  bool replacedMeanwhile = false;
  config.onStatus.Set([&](uint16_t) {
    replacer = std::thread([&] {
      config.onStatus.Set([](uint16_t) {});
      replaced.set_value();
    });
    replacedMeanwhile = replaced.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  });
  EXPECT_TRUE(config.onStatus.Call(3));
  replacer.join();
  EXPECT_TRUE(replacedMeanwhile);
}

TEST(GameConfigThreadsTest, AnUnsetCallbackIsNotCalled) {
  GameConfig config;
  EXPECT_FALSE(config.onLaunchTimeout.IsSet());
  EXPECT_FALSE(config.onLaunchTimeout.Call());
  int called = 0;
  config.onLaunchTimeout.Set([&] { ++called; });
  EXPECT_TRUE(config.onLaunchTimeout.Call());
  config.onLaunchTimeout.Set(nullptr);
  EXPECT_FALSE(config.onLaunchTimeout.Call());
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace GAMELAUNCHER

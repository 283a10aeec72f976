/*
 * Checks segdl's small pieces on their own: GetResultString's names for result codes and for
 * numbers outside its table, Event's wait, set and unset across threads, and that
 * Downloader::GlobalInit can be called twice.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "segdl/downloader.h"
#include "segdl/event.h"
#include "segdl/result.h"

namespace {

using namespace std::chrono_literals;

TEST(SegdlResultTest, NamesEveryCodeAndSaysSoOutsideTheTable) {
  EXPECT_STREQ(segdl::GetResultString(0), "SUCCESSED");
  // Spot-checks codes across the table; 33 is its last entry, so 34 and -1 fall outside.
  EXPECT_STREQ(segdl::GetResultString(12), "CANCELED");
  EXPECT_STREQ(segdl::GetResultString(29), "HASH_VERIFY_NOT_PASS");
  EXPECT_STREQ(segdl::GetResultString(33), "NOT_CLEARLY_RESULT");
  EXPECT_STREQ(segdl::GetResultString(34), "UNKNOWN_RESULT");
  EXPECT_STREQ(segdl::GetResultString(-1), "UNKNOWN_RESULT");
}

TEST(SegdlEventTest, ZeroWaitReturnsTheStateAtOnce) {
  segdl::Event unset(false);
  segdl::Event set(true);
  auto begin = std::chrono::steady_clock::now();
  // A zero or negative wait returns the current state without blocking.
  EXPECT_FALSE(unset.wait(0));
  EXPECT_FALSE(unset.wait(-5));
  // An event already set returns true at once, not after the 1000 ms.
  EXPECT_TRUE(set.wait(1000));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
}

TEST(SegdlEventTest, WaiterWakesWhenAnotherThreadSets) {
  segdl::Event event(false);
  auto begin = std::chrono::steady_clock::now();
  std::thread setter([&] { event.set(); });
  EXPECT_TRUE(event.wait(5000));
  setter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 4s);
  event.unset();
  EXPECT_FALSE(event.isSetted());
  // After unset, a short wait times out and returns false.
  EXPECT_FALSE(event.wait(20));
}

TEST(SegdlGlobalInitTest, RepeatedCallsAreHarmless) {
  segdl::Downloader::GlobalInit();
  segdl::Downloader::GlobalInit();
}

}  // namespace

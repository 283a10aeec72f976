/*
 * Tests result-code names, the Event set/unset/wait primitive, and the process-wide libcurl setup
 * done by Downloader::GlobalInit. The GlobalInit test runs in a child process, so libcurl starts
 * unset-up there and this test process is left alone.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "kit/child_process.h"

#include "segdl/downloader.h"
#include "segdl/event.h"
#include "segdl/result.h"

namespace {

using namespace std::chrono_literals;

// 33 is the highest code checked by name here. One past it and a negative code both map to
// UNKNOWN_RESULT.
TEST(SegdlResultTest, NamesEveryCodeAndSaysSoOutsideTheTable) {
  EXPECT_STREQ(segdl::GetResultString(0), "SUCCESSED");
  EXPECT_STREQ(segdl::GetResultString(12), "CANCELED");
  EXPECT_STREQ(segdl::GetResultString(29), "HASH_VERIFY_NOT_PASS");
  EXPECT_STREQ(segdl::GetResultString(33), "NOT_CLEARLY_RESULT");
  EXPECT_STREQ(segdl::GetResultString(34), "UNKNOWN_RESULT");
  EXPECT_STREQ(segdl::GetResultString(-1), "UNKNOWN_RESULT");
}

// A timeout of zero or below reports the state without blocking, and a set event returns at once
// despite a long timeout. The 500 ms bound catches a wait that sleeps anyway.
TEST(SegdlEventTest, ZeroWaitReturnsTheStateAtOnce) {
  segdl::Event unset(false);
  segdl::Event set(true);
  auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(unset.wait(0));
  EXPECT_FALSE(unset.wait(-5));
  EXPECT_TRUE(set.wait(1000));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
}

// The setter may run before or after wait begins, and either way wait must return true well before
// its 5 s timeout. unset then clears the event, so a short wait times out false.
TEST(SegdlEventTest, WaiterWakesWhenAnotherThreadSets) {
  segdl::Event event(false);
  auto begin = std::chrono::steady_clock::now();
  std::thread setter([&] { event.set(); });
  EXPECT_TRUE(event.wait(5000));
  setter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 4s);
  event.unset();
  EXPECT_FALSE(event.isSetted());
  EXPECT_FALSE(event.wait(20));
}

// Counts libcurl's allocations, which go through these only when libcurl was set up with them.
std::atomic<int> curlAllocations{0};
// Each counting function bumps the shared counter and forwards to the C library; free needs no
// count.
void* CountingMalloc(size_t size) {
  ++curlAllocations;
  return malloc(size);
}
void CountingFree(void* block) { free(block); }
void* CountingRealloc(void* block, size_t size) {
  ++curlAllocations;
  return realloc(block, size);
}
char* CountingStrdup(const char* text) {
  ++curlAllocations;
  return strdup(text);
}
void* CountingCalloc(size_t count, size_t size) {
  ++curlAllocations;
  return calloc(count, size);
}

// libcurl takes memory functions only while it is not set up: exit 0 when GlobalInit set it up
// once, GlobalUnInit took that down, and the GlobalInit calls around it did nothing.
KIT_CHILD_MODE(segdl_global_init) {
  segdl::Downloader::GlobalInit();
  segdl::Downloader::GlobalInit();
  segdl::Downloader::GlobalUnInit();
  segdl::Downloader::GlobalInit();
  if (curl_global_init_mem(CURL_GLOBAL_ALL, CountingMalloc, CountingFree, CountingRealloc, CountingStrdup,
                           CountingCalloc) != CURLE_OK) {
    return 2;
  }
  // Making and freeing one easy handle is enough to send allocations through the counting
  // functions when libcurl installed them.
  curl_easy_cleanup(curl_easy_init());
  curl_global_cleanup();
  // Exit 0 when an allocation was counted, 1 when none was, and 2 when libcurl refused the setup.
  return curlAllocations > 0 ? 0 : 1;
}

TEST(SegdlGlobalInitTest, SetsLibcurlUpOnceAndNeverAgain) {
  // Runs the segdl_global_init mode in its own process, where libcurl's global setup starts fresh.
  kit::ChildProcess child = kit::ChildProcess::StartMode("segdl_global_init");
  EXPECT_EQ(child.Wait(), 0) << "1: libcurl was set up more than once, or again after GlobalUnInit";
}

}  // namespace

/*
 * Checks the Downloader's option defaults and how its setters clamp or refuse values. It also
 * checks that a downloader never started does nothing, and that a start refused for its arguments
 * reports through both the future and the callback. The DownloadTest fixture supplies a local
 * server (Serve, Url), a target path (Target), a temp world and a log. The tests that start a real
 * download stop it or wait for its future before they end, and they check that a running download
 * refuses guarded setters and a second start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "download_fixture.h"
#include "kit/wait.h"

namespace {

using segdl_test::DownloadTest;
using namespace std::chrono_literals;

// Defaults come from a fresh Downloader. Most out-of-range values fall back to a default or a
// floor instead of failing. A thread count above 100 is the exception: it is refused and leaves
// the last good value.
TEST(SegdlOptionsTest, DefaultsAndClamps) {
  segdl::Downloader d;
  EXPECT_EQ(d.threadNum(), 1);
  EXPECT_EQ(d.diskCacheSize(), 20971520);
  EXPECT_EQ(d.maxDownloadSpeed(), -1);
  EXPECT_EQ(d.networkConnectionTimeout(), 3000);
  EXPECT_EQ(d.fetchFileInfoRetryTimes(), 1);
  EXPECT_TRUE(d.fetchFileInfoHeadMethod());
  EXPECT_TRUE(d.redirectedUrlCheckEnabled());
  EXPECT_FALSE(d.contentMd5Enabled());
  EXPECT_EQ(d.tmpFileExpiredTime(), -1);
  EXPECT_EQ(d.uncompletedSliceSavePolicy(), segdl::DISCARD_ALL);
  EXPECT_EQ(d.stopEvent(), nullptr);

  // 0 threads is accepted but stored as 1, and 100 is the highest count taken.
  EXPECT_EQ(d.setThreadNum(0), segdl::SUCCESSED);
  EXPECT_EQ(d.threadNum(), 1);
  EXPECT_EQ(d.setThreadNum(100), segdl::SUCCESSED);
  EXPECT_EQ(d.setThreadNum(101), segdl::INVALID_THREAD_NUM);
  EXPECT_EQ(d.threadNum(), 100);
  // A negative timeout, zero retries and a zero top speed each leave the default in place instead
  // of storing the value. A negative cache size becomes 0.
  d.setNetworkConnectionTimeout(-1);
  EXPECT_EQ(d.networkConnectionTimeout(), 3000);
  d.setFetchFileInfoRetryTimes(0);
  EXPECT_EQ(d.fetchFileInfoRetryTimes(), 1);
  d.setMaxDownloadSpeed(0);
  EXPECT_EQ(d.maxDownloadSpeed(), -1);
  d.setDiskCacheSize(-1);
  EXPECT_EQ(d.diskCacheSize(), 0);
  // A zero minimum speed is stored as -1, while its duration of 7 is kept as given.
  d.setMinDownloadSpeed(0, 7);
  EXPECT_EQ(d.minDownloadSpeed(), -1);
  EXPECT_EQ(d.minDownloadSpeedDuration(), 7);

  // Each case sets a slice policy and reads back what was stored: FIXED_SIZE with 0 gets 10485760,
  // FIXED_COUNT with -5 gets 1, and AUTO drops its value to 0.
  struct PolicyCase {
    segdl::SlicePolicy policy;
    segdl::int64 value;
    segdl::Result result;
    segdl::SlicePolicy storedPolicy;
    segdl::int64 storedValue;
  };
  // The last case is a value past the enum. It is refused, and the stored pair stays AUTO with 0
  // from the case before, so these cases depend on their order.
  const PolicyCase cases[] = {
      {segdl::FIXED_SIZE, 0, segdl::SUCCESSED, segdl::FIXED_SIZE, 10485760},
      {segdl::FIXED_COUNT, -5, segdl::SUCCESSED, segdl::FIXED_COUNT, 1},
      {segdl::AUTO, 123, segdl::SUCCESSED, segdl::AUTO, 0},
      {static_cast<segdl::SlicePolicy>(3), 1, segdl::INVALID_SLICE_POLICY, segdl::AUTO, 0},
  };
  for (const PolicyCase& c : cases) {
    EXPECT_EQ(d.setSlicePolicy(c.policy, c.value), c.result);
    segdl::SlicePolicy policy;
    segdl::int64 value;
    d.slicePolicy(policy, value);
    EXPECT_EQ(policy, c.storedPolicy);
    EXPECT_EQ(value, c.storedValue);
  }
  // The hash policy is read back exactly as set, even with a value that is no full SHA256 digest.
  d.setHashVerifyPolicy(segdl::WHEN_SIZE_UNKNOWN, segdl::SHA256, "abc");
  segdl::HashVerifyPolicy policy;
  segdl::HashType type;
  std::string value;
  d.hashVerifyPolicy(policy, type, value);
  EXPECT_EQ(policy, segdl::WHEN_SIZE_UNKNOWN);
  EXPECT_EQ(type, segdl::SHA256);
  EXPECT_EQ(value, "abc");
}

// A downloader never started has no future, a size of -1, state STOPPED and an empty url and
// target. stop, pause and resume on it must simply return.
TEST(SegdlOptionsTest, NothingRunsBeforeTheFirstStart) {
  segdl::Downloader d;
  EXPECT_FALSE(d.futureResult().valid());
  EXPECT_EQ(d.originFileSize(), -1);
  EXPECT_EQ(d.state(), segdl::STOPPED);
  EXPECT_EQ(d.url(), "");
  EXPECT_EQ(d.targetFilePath(), "");
  d.stop();
  d.pause();
  d.resume();
}

// These starts are refused for an empty url, a target ending in a separator, or a file name
// holding '?'. Each result arrives through the returned future and exactly once through the
// callback, on a thread other than the caller's. The downloader keeps neither a future nor a url
// from the refusal.
TEST(SegdlOptionsTest, RefusedStartsReportOnAnotherThread) {
  struct Case {
    std::string url;
    std::string target;
    segdl::Result expected;
  };
  const Case cases[] = {
      {"", "/tmp/x.zip", segdl::INVALID_URL},
      {"http://127.0.0.1:9/x", "/tmp/dir/", segdl::INVALID_TARGET_FILE_PATH},
      {"http://127.0.0.1:9/x", "/tmp/a?.zip", segdl::INVALID_TARGET_FILE_PATH},
  };
  for (const Case& c : cases) {
    segdl::Downloader d;
    std::atomic<int> calls{0};
    std::atomic<int> reported{-1};
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> otherThread{false};
    auto future = d.start(
        c.url, c.target,
        [&](segdl::Result r) {
          reported = r;
          otherThread = std::this_thread::get_id() != caller;
          ++calls;
        },
        nullptr, nullptr);
    // The checks after future.get() expect the callback to have finished before the future was
    // made ready.
    EXPECT_EQ(future.get(), c.expected);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, c.expected);
    EXPECT_TRUE(otherThread);
    EXPECT_FALSE(d.futureResult().valid()) << "a refusal is not stored";
    EXPECT_EQ(d.url(), "");
  }
}

// The server is throttled to 100 KiB/s for 400 KiB, so the download is still running during these
// calls. Each guarded setter tried returns ALREADY_DOWNLOADING, setProxy is still accepted, and a
// second start is refused.
TEST_F(DownloadTest, GuardedSettersAndStartAreRefusedWhileRunning) {
  Serve(400 * 1024).SetBytesPerSecond(100 * 1024);
  segdl::Downloader d;
  // Blanks around the url are trimmed, and the relative target is made absolute against the
  // current folder, hence the remove_all of dl at the end.
  auto running = d.start("  " + Url() + " ", "dl/x.bin", nullptr, nullptr, nullptr);
  EXPECT_EQ(d.url(), Url()) << "blanks trimmed";
  EXPECT_EQ(d.targetFilePath(), (std::filesystem::current_path() / "dl/x.bin").string());
  EXPECT_EQ(d.state(), segdl::DOWNLOADING);
  EXPECT_EQ(d.setThreadNum(2), segdl::ALREADY_DOWNLOADING);
  EXPECT_EQ(d.setDiskCacheSize(2), segdl::ALREADY_DOWNLOADING);
  EXPECT_EQ(d.setMaxDownloadSpeed(2), segdl::ALREADY_DOWNLOADING);
  EXPECT_EQ(d.setMinDownloadSpeed(2, 2), segdl::ALREADY_DOWNLOADING);
  EXPECT_EQ(d.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, ""), segdl::ALREADY_DOWNLOADING);
  EXPECT_EQ(d.setProxy(""), segdl::SUCCESSED);
  // Still 1, because the refused setThreadNum(2) stored nothing.
  EXPECT_EQ(d.threadNum(), 1);
  auto refused = d.start(Url(), Target(), nullptr, nullptr, nullptr);
  EXPECT_EQ(refused.get(), segdl::ALREADY_DOWNLOADING);
  // The refused start got its own future, while futureResult still holds the running download's.
  EXPECT_TRUE(d.futureResult().valid());
  d.stop();
  EXPECT_EQ(running.get(), segdl::CANCELED);
  EXPECT_EQ(d.futureResult().get(), segdl::CANCELED) << "still the running download's future";
  std::filesystem::remove_all("dl");
}

// The launcher names game folders by drive letter; the download lands where the drive table says.
TEST_F(DownloadTest, DriveLetterTargetsLandWhereTheDriveTableSays) {
  // The drive table maps C: to the root and D: to a folder in the temp world, so the backslash
  // target resolves to drive-d/Games/x.zip under the world root.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("drive-d"));
  Serve(20000);
  segdl::Downloader d;
  d.setVerboseOutput(log.functor());
  auto result = d.start(Url(), "D:\\Games\\x.zip", nullptr, nullptr, nullptr);
  EXPECT_EQ(d.targetFilePath(), world.root() + "/drive-d/Games/x.zip");
  ASSERT_EQ(result.get(), segdl::SUCCESSED) << log.text();
  EXPECT_TRUE(kit::ReadFile(world.root() + "/drive-d/Games/x.zip") == file->Content());
}

// A stop issued immediately after start, long before 400 KiB at 100 KiB/s could finish, must still
// end the download CANCELED within 10 seconds.
TEST_F(DownloadTest, AStopRightAfterStartIsNotLost) {
  Serve(400 * 1024).SetBytesPerSecond(100 * 1024);
  segdl::Downloader d;
  auto result = d.start(Url(), Target(), nullptr, nullptr, nullptr);
  d.stop();
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(result.get(), segdl::CANCELED);
}

}  // namespace

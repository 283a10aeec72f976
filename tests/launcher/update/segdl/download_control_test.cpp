/*
 * Drives segdl::Downloader against the DownloadTest fixture's local HTTP server to check its
 * controls and reports: pause and resume, stop and a caller's stop event both ending in CANCELED,
 * a stop that cuts short a hanging file-size request, the speed limit, progress for a file whose
 * length is hidden, and TLS peer checks. Progress callbacks arrive on the downloader's own thread,
 * so Reports guards its list with a mutex. Each test waits on conditions with kit::WaitUntil
 * instead of fixed sleeps, and the served file runs at a set byte rate so that control calls land
 * while the transfer is still under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"

namespace {

namespace fs = std::filesystem;
using segdl_test::DownloadTest;
using namespace std::chrono_literals;

// Progress reports collected from the reporting thread.
class Reports {
 public:
  // Called on the downloader's reporting thread while the test thread reads, hence the lock.
  void Add(long long total, long long downloaded) {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back({total, downloaded});
  }
  std::vector<std::pair<long long, long long>> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  // Copies the whole list under the lock just to count it.
  size_t Count() const { return All().size(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<long long, long long>> reports_;
};

TEST_F(DownloadTest, PauseHoldsTheTransferUntilResume) {
  Serve(400 * 1024).SetBytesPerSecond(200 * 1024);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
  Reports reports;
  downloader.setVerboseOutput(log.functor());
  auto result = downloader.start(Url(), Target(), nullptr,
                                 [&](segdl::int64 total, segdl::int64 done) { reports.Add(total, done); }, nullptr);
  // Waiting for a report with bytes done makes the pause land mid-transfer rather than before any
  // data.
  ASSERT_TRUE(kit::WaitUntil([&] { return reports.Count() > 0 && reports.All().back().second > 0; }));
  downloader.pause();
  EXPECT_EQ(downloader.state(), segdl::PAUSED);
  // Reports keep coming while paused, so the count goes on growing.
  const size_t paused = reports.Count();
  ASSERT_TRUE(kit::WaitUntil([&] { return reports.Count() >= paused + 3; }));
  auto seen = reports.All();
  // The report at index paused may still count bytes that were in flight when pause was called, so
  // the second and third reports after it are compared.
  EXPECT_EQ(seen[paused + 1].second, seen[paused + 2].second) << "nothing arrives while paused";
  // A zero wait polls the future without blocking; timeout means the download has not finished.
  EXPECT_EQ(result.wait_for(0ms), std::future_status::timeout);
  downloader.resume();
  EXPECT_EQ(downloader.state(), segdl::DOWNLOADING);
  ASSERT_EQ(result.get(), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  // Every report, from before and after the pause, must carry the full file size as its total and
  // never count more done than that.
  for (const auto& [total, done] : reports.All()) {
    EXPECT_EQ(total, file->size());
    EXPECT_LE(done, total);
  }
}

TEST_F(DownloadTest, StopEndsWithCanceledAndKeepsTheFilesForLater) {
  Serve(400 * 1024).SetBytesPerSecond(100 * 1024);
  segdl::Downloader downloader;
  std::atomic<int> results{0};
  std::atomic<int> lastResult{-1};
  downloader.setVerboseOutput(log.functor());
  auto result = downloader.start(Url(), Target(),
                                 [&](segdl::Result r) {
                                   lastResult = r;
                                   ++results;
                                 },
                                 nullptr, nullptr);
  // Stopping only after the server has sent bytes tests a stop in mid-transfer, not before it
  // starts.
  ASSERT_TRUE(kit::WaitUntil([&] { return file->bytesSent() > 0; }));
  EXPECT_EQ(downloader.originFileSize(), 400 * 1024);
  downloader.stop();
  EXPECT_EQ(downloader.state(), segdl::STOPPED);
  EXPECT_EQ(result.get(), segdl::CANCELED);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(lastResult, segdl::CANCELED);
  // It was 400 KiB during the transfer and is -1 once stop has run.
  EXPECT_EQ(downloader.originFileSize(), -1) << "the bookkeeping is gone with the task";
  // The data and index files stay for a later resume, and the target is never produced.
  EXPECT_TRUE(fs::exists(DataFile()));
  EXPECT_TRUE(fs::exists(IndexFile()));
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadTest, TheCallersStopEventCancelsToo) {
  Serve(400 * 1024).SetBytesPerSecond(100 * 1024);
  // Starts unset; setting it from the test thread must cancel the download just as stop() does.
  segdl::Event stop(false);
  segdl::Downloader downloader;
  downloader.setStopEvent(&stop);
  downloader.setVerboseOutput(log.functor());
  auto result = downloader.start(Url(), Target(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return file->bytesSent() > 0; }));
  stop.set();
  EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
}

TEST_F(DownloadTest, StopCutsAHangingFileInformationRequestShort) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<int> heads{0};
  // Each request is counted and then held for up to 20 s until the test sets release.
  http.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
    ++heads;
    std::unique_lock<std::mutex> lock(mutex);
    released.wait_for(lock, 20s, [&] { return release; });
    response.set_content("x", "text/plain");
  });
  http.Start();
  segdl::Downloader downloader;
  downloader.setVerboseOutput(log.functor());
  auto result = downloader.start(http.url("/slow"), Target(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return heads == 1; }));
  downloader.stop();
  // The log line shows the first attempt gave up while the server still held it, well inside the
  // 20 s.
  EXPECT_TRUE(kit::WaitUntil([&] { return log.contains("Fetching file size failed, retry...\n"); }, 2s))
      << "the first attempt ends while the server still holds it";
  {
    // Setting the flag under the same mutex before notifying keeps the waiting handler from
    // missing it.
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  released.notify_all();
  EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
  // A second request shows the downloader retried, yet the result is still CANCELED.
  EXPECT_EQ(heads, 2) << "the next attempt ran normally";
}

TEST_F(DownloadTest, SpeedLimitHoldsWithinFifteenPercent) {
  // libcurl reads what already waits in the socket at full speed and only then holds back, so the
  // first and last moments of a transfer run ahead of the limit: the steady seconds are compared.
  constexpr long long kLimit = 2 * 1024 * 1024;
  Serve(6 * kLimit);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
  downloader.setMaxDownloadSpeed(static_cast<int>(kLimit));
  std::mutex mutex;
  std::vector<long long> perSecond;
  auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(Download(downloader, Url(), nullptr,
                     [&](segdl::int64 bytes) {
                       std::lock_guard<std::mutex> lock(mutex);
                       perSecond.push_back(bytes);
                     }),
            segdl::SUCCESSED)
      << log.text();
  // Timed from before Download so the first burst is included.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ExpectDownloaded();
  // 6 × kLimit bytes at kLimit per second take 6 s; 0.85 leaves room for the burst at the start.
  EXPECT_GT(seconds, 0.85 * 6) << "never faster than the limit allows, give or take the first burst";
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_GE(perSecond.size(), 4u);
  // Drops the first and last samples; with 8 samples, 6 remain and the median is steady[3].
  std::vector<long long> steady(perSecond.begin() + 1, perSecond.end() - 1);
  std::sort(steady.begin(), steady.end());
  const long long median = steady[steady.size() / 2];
  // With kLimit at 2 MiB the median must lie between about 1,782,579 and 2,411,724 bytes.
  EXPECT_GT(median, 0.85 * kLimit);
  EXPECT_LT(median, 1.15 * kLimit);
}

TEST_F(DownloadTest, UnknownSizeReportsMinusOneAndSpeedCountsOnlyNewBytes) {
  Serve(300 * 1024).SetLengthHidden(true);
  file->SetBytesPerSecond(200 * 1024);
  Reports reports;
  std::atomic<long long> speedSum{0};
  std::atomic<int> speedReports{0};
  segdl::Downloader downloader;
  // With no length to compare, the MD5 check is what confirms the content arrived whole.
  downloader.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, file->Md5Hex());
  ASSERT_EQ(Download(
                downloader, Url(), [&](segdl::int64 total, segdl::int64 done) { reports.Add(total, done); },
                [&](segdl::int64 bytes) {
                  speedSum += bytes;
                  ++speedReports;
                }),
            segdl::SUCCESSED)
      << log.text();
  ExpectDownloaded();
  ASSERT_GE(reports.Count(), 2u);
  long long previous = 0;
  for (const auto& [total, done] : reports.All()) {
    // With the length hidden the total stays -1 while done only grows.
    EXPECT_EQ(total, -1);
    EXPECT_GE(done, previous);
    previous = done;
  }
  EXPECT_GE(speedReports, 1);
  // A sum above the file size would mean some bytes were counted twice.
  EXPECT_LE(speedSum, file->size());
}

TEST_F(DownloadTest, TlsPeersAreVerified) {
  // The server presents the test certificate, which the downloader does not trust.
  kit::TestCertificate certificate;
  kit::LocalHttpServer https(certificate);
  kit::RangeFileService served(1000);
  served.Mount(https.server(), "/file");
  https.Start();
  segdl::Downloader downloader;
  EXPECT_EQ(Download(downloader, https.url("/file")), segdl::FETCH_FILE_INFO_FAILED);
  // CURLcode 60 is libcurl's failed peer certificate check.
  EXPECT_TRUE(log.contains("curl_easy_perform failed, CURLcode: 60(")) << log.text();
  EXPECT_EQ(served.headCount(), 0) << "no request reaches an unverified peer";
  https.Stop();
}

}  // namespace

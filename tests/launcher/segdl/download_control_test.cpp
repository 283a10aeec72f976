#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download_fixture.h"
#include "kit/raw_http_server.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "support/net/http_tls_settings.h"
#include "support/text/text_conversion.h"

namespace {

namespace fs = std::filesystem;
using segdl_test::DownloadTest;
using namespace std::chrono_literals;

// Progress reports collected from the reporting thread.
class Reports {
 public:
  void Add(long long total, long long downloaded) {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back({total, downloaded});
  }
  std::vector<std::pair<long long, long long>> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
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
  auto result = downloader.start(
      Url(), Target(), nullptr, [&](segdl::int64 total, segdl::int64 done) { reports.Add(total, done); }, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return reports.Count() > 0 && reports.All().back().second > 0; }));
  downloader.pause();
  EXPECT_EQ(downloader.state(), segdl::PAUSED);
  const size_t paused = reports.Count();
  ASSERT_TRUE(kit::WaitUntil([&] { return reports.Count() >= paused + 3; }));
  auto seen = reports.All();
  EXPECT_EQ(seen[paused + 1].second, seen[paused + 2].second) << "nothing arrives while paused";
  EXPECT_EQ(result.wait_for(0ms), std::future_status::timeout);
  downloader.resume();
  EXPECT_EQ(downloader.state(), segdl::DOWNLOADING);
  ASSERT_EQ(result.get(), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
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
  auto result = downloader.start(
      Url(), Target(),
      [&](segdl::Result r) {
        lastResult = r;
        ++results;
      },
      nullptr, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return file->bytesSent() > 0; }));
  EXPECT_EQ(downloader.originFileSize(), 400 * 1024);
  downloader.stop();
  EXPECT_EQ(downloader.state(), segdl::STOPPED);
  EXPECT_EQ(result.get(), segdl::CANCELED);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(lastResult, segdl::CANCELED);
  EXPECT_EQ(downloader.originFileSize(), -1) << "the bookkeeping is gone with the task";
  EXPECT_TRUE(fs::exists(DataFile()));
  EXPECT_TRUE(fs::exists(IndexFile()));
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadTest, TheCallersStopEventCancelsToo) {
  Serve(400 * 1024).SetBytesPerSecond(100 * 1024);
  segdl::Event stop(false);
  segdl::Downloader downloader;
  downloader.setStopEvent(&stop);
  downloader.setVerboseOutput(log.functor());
  auto result = downloader.start(Url(), Target(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(kit::WaitUntil([&] { return file->bytesSent() > 0; }));
  stop.set();
  EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
}

// A server that answers only when told: HEAD and GET bodies can be held silent mid-way.
class SegdlStopTest : public DownloadTest {
 protected:
  enum class Silent { Head, Body };
  void Run(Silent silent) {
    const std::string content = kit::RangeFileService(400 * 1024).Content();
    server_ = std::make_unique<kit::RawHttpServer>([content, silent](const kit::RawRequest& request) {
      if (request.method == "HEAD") {
        if (silent == Silent::Head) return kit::RawAnswer{"", kit::RawAnswer::Then::Stall};
        return kit::ServeFile(request, content);
      }
      kit::RawAnswer answer = kit::ServeFile(request, content);
      answer.bytes.resize(answer.bytes.size() / 2);
      answer.then = kit::RawAnswer::Then::Stall;
      return answer;
    });
  }
  bool Arrived(const std::string& method) {
    return kit::WaitUntil([&] {
      for (const auto& request : server_->requests()) {
        if (request.method == method) return true;
      }
      return false;
    });
  }
  std::unique_ptr<kit::RawHttpServer> server_;
};

TEST_F(SegdlStopTest, AStoppedRunEndsPromptlyWithCanceledInEveryPhase) {
  struct Case {
    const char* name;
    Silent silent;
    const char* stopAfter;  // the request that must have reached the server first, if any
    bool paused;
  };
  const Case cases[] = {
      {"before the first request", Silent::Head, nullptr, false},
      {"during the file-information request", Silent::Head, "HEAD", false},
      {"during a silent transfer", Silent::Body, "GET", false},
      {"while paused", Silent::Body, "GET", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.silent);
    segdl::Downloader downloader;
    downloader.setVerboseOutput(log.functor());
    auto result = downloader.start(server_->url("/file"), Target(), nullptr, nullptr, nullptr);
    if (c.stopAfter) {
      ASSERT_TRUE(Arrived(c.stopAfter));
    }
    if (c.paused) downloader.pause();
    downloader.stop();
    if (result.wait_for(5s) != std::future_status::ready) {
      ADD_FAILURE() << "the stopped run goes on\n" << log.text();
      server_.reset();  // lets the run end, so the test does
    } else {
      EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
    }
    int heads = 0;
    for (const auto& request : server_ ? server_->requests() : std::vector<kit::RawRequest>()) {
      heads += request.method == "HEAD";
    }
    EXPECT_LE(heads, 1) << "no file-information request after the stop";
    server_.reset();
  }
}

// A server that falls silent fails the request at the stall limit instead of holding the run (and
// the downloader's owner, who waits for it) for ever.
TEST_F(SegdlStopTest, ASilentServerFailsTheRequestAtTheStallLimit) {
  struct Case {
    const char* name;
    Silent silent;
    segdl::Result expected;
    const char* method;
    int requests;  // the first attempt and its retries
  };
  const Case cases[] = {
      {"silent file-information request", Silent::Head, segdl::FETCH_FILE_INFO_FAILED, "HEAD", 2},
      {"silent transfer", Silent::Body, segdl::SLICE_DOWNLOAD_FAILED, "GET", 3},
  };
  segdl::Limits limits;
  limits.stall_timeout_ms = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.silent);
    {
      segdl::Downloader downloader;
      downloader.setLimits(limits);
      EXPECT_EQ(Download(downloader, server_->url("/file")), c.expected) << log.text();
    }
    const auto requests = [&] {
      int count = 0;
      for (const auto& request : server_->requests()) count += request.method == c.method;
      return count;
    };
    // The client gives up on a silent request by its own clock: the server may take the last one
    // only after the run has ended.
    ASSERT_TRUE(kit::WaitUntil([&] { return requests() >= c.requests; })) << requests();
    EXPECT_EQ(requests(), c.requests);
    server_.reset();
  }
}

// pause() and resume() racing the end of a run must leave it STOPPED, so the next start runs.
TEST_F(DownloadTest, PauseAndResumeAtTheEndOfARunLeaveItStopped) {
  Serve(20000);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
  for (int run = 0; run < 20; ++run) {
    fs::remove(Target());
    // A loaded machine may finish the run before the caller starts; a refused start shows as a
    // result other than success.
    auto result = downloader.start(Url(), Target(), nullptr, nullptr, nullptr);
    std::thread caller([&] {
      // Always resumed last, so the run cannot be left paused by the test itself.
      while (result.wait_for(0s) != std::future_status::ready) {
        downloader.pause();
        downloader.resume();
      }
    });
    ASSERT_EQ(result.wait_for(60s), std::future_status::ready);
    caller.join();
    EXPECT_EQ(result.get(), segdl::SUCCESSED) << "run " << run;
    ASSERT_EQ(downloader.state(), segdl::STOPPED) << "run " << run;
  }
}

// Another thread stops, pauses, resumes and watches the download while this one starts it again
// and again: none of those calls may reach a run that start has already let go.
TEST_F(DownloadTest, ControlCallsFromAnotherThreadAreSafeWhileStartReplacesTheRun) {
  Serve(50000);
  segdl::Downloader downloader;
  std::atomic<bool> done{false};
  std::thread caller([&] {
    while (!done) {
      downloader.state();
      downloader.pause();
      downloader.resume();
      downloader.originFileSize();
      downloader.futureResult();
      downloader.stop();
    }
  });
  for (int run = 0; run < 200; ++run) {
    auto result = downloader.start(Url(), Target(), nullptr, nullptr, nullptr);
    ASSERT_EQ(result.wait_for(60s), std::future_status::ready);
    const segdl::Result got = result.get();
    EXPECT_TRUE(got == segdl::CANCELED || got == segdl::SUCCESSED) << segdl::GetResultString(got);
  }
  done = true;
  caller.join();
  downloader.stop();
  if (auto last = downloader.futureResult(); last.valid()) last.wait();
  EXPECT_EQ(downloader.state(), segdl::STOPPED);
}

// The limit reaches the transfers: a download that takes milliseconds unlimited takes about 3 s at
// the limit. Only a lower bound with a wide margin is checked here, which load and sanitizers can
// only make easier; how closely the limit holds is measured by bench/segdl/segdl_speed_limit.
TEST_F(DownloadTest, SpeedLimitHoldsTheDownloadBack) {
  constexpr long long kLimit = 1024 * 1024;
  Serve(3 * kLimit);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
  downloader.setMaxDownloadSpeed(static_cast<int>(kLimit));
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ExpectDownloaded();
  EXPECT_GT(seconds, 1.5) << "3 MiB at 1 MiB/s";
  EXPECT_TRUE(log.contains("Max speed per slice: 524288.\n")) << "shared between the two transfers";
}

TEST_F(DownloadTest, UnknownSizeReportsMinusOneAndSpeedCountsOnlyNewBytes) {
  Serve(300 * 1024).SetLengthHidden(true);
  file->SetBytesPerSecond(200 * 1024);
  Reports reports;
  std::atomic<long long> speedSum{0};
  std::atomic<int> speedReports{0};
  segdl::Downloader downloader;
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
    EXPECT_EQ(total, -1);
    EXPECT_GE(done, previous);
    previous = done;
  }
  EXPECT_GE(speedReports, 1);
  EXPECT_LE(speedSum, file->size());
}

// One TLS policy for every transfer of the program: peers are checked against the system's store,
// or the bundle the launcher's configuration names, or the one given to this downloader.
TEST_F(DownloadTest, TlsPeersAreCheckedAgainstTheAuthoritiesTheLauncherTrusts) {
  kit::TestCertificateAuthority authority;
  kit::TestCertificate certificate(authority);
  kit::LocalHttpServer https(certificate);
  kit::RangeFileService served(5000);
  served.Mount(https.server(), "/file");
  https.Start();
  const std::string bundle = world.WriteFile("ca.pem", authority.pem());
  struct Case {
    const char* name;
    std::string configured;
    std::string given;
    segdl::Result expected;
  };
  const Case cases[] = {
      {"an authority the system does not know", "", "", segdl::FETCH_FILE_INFO_FAILED},
      {"the bundle the configuration names", bundle, "", segdl::SUCCESSED},
      {"the bundle given to the downloader", "", bundle, segdl::SUCCESSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GAMELAUNCHER::SetHttpCaBundle(GAMELAUNCHER::Utf8ToWide(c.configured));
    segdl::Downloader downloader;
    downloader.setCaBundle(c.given);
    ASSERT_EQ(Download(downloader, https.url("/file")), c.expected) << log.text();
    if (c.expected == segdl::SUCCESSED) {
      EXPECT_TRUE(kit::ReadFile(Target()) == served.Content());
      fs::remove(Target());
    } else {
      EXPECT_TRUE(log.contains("curl_easy_perform failed, CURLcode: 60(")) << log.text();
      EXPECT_EQ(served.headCount(), 0) << "no request reaches an unverified peer";
    }
  }
  GAMELAUNCHER::SetHttpCaBundle(L"");
  https.Stop();
}

}  // namespace

/*
 * Tests the resumable HTTP downloader and the remote size query against local servers.
 * HttpDownloaderTest serves a generated file on a real HTTP server whose services can cut, fail,
 * slow or reshape responses, and checks what lands in the target file. HostileRangeTest answers a
 * resume over a raw TCP socket, so every header of the 206 reply is chosen by the case. Each
 * Download call needs its own Init first; resume state carries from one download to the next on
 * the same downloader.
 */
#include "support/net/http_downloader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "http_test_support.h"
#include "kit/gate.h"
#include "kit/local_http_server.h"
#include "kit/local_tcp_server.h"
#include "kit/range_file_service.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "support/net/remote_file_size.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::int64_t kFileSize = 300000;

// One OnProgress call as received: the percentage, bytes done, expected total and whether the
// report was forced.
struct Report {
  int progress;
  std::int64_t done;
  std::int64_t total;
  bool forced;
};

// Records what the downloader reports; OnPercent must come right before each OnProgress.
class RecordingListener : public DownloadListener {
 public:
  // A report with no OnPercent before it finds pendingPercent_ at -1, which no real percentage
  // matches, so the expectation fails.
  void OnProgress(int progress, std::int64_t done, std::int64_t total, double, const bool& forced) override {
    EXPECT_EQ(pendingPercent_, progress) << "OnPercent precedes OnProgress with the same value";
    pendingPercent_ = -1;
    reports.push_back({progress, done, total, forced});
  }
  void OnPercent(int progress, const int& kind) override {
    EXPECT_EQ(kind, 1);
    pendingPercent_ = progress;
  }
  void OnSpeed(const double&) override { ++speeds; }

  std::vector<Report> reports;
  int speeds = 0;

 private:
  int pendingPercent_ = -1;
};

// Serves served_ at /file, other_ at /other, a redirect at /moved, a 404 page at /missing and a
// handler at /hang that blocks on gate_.
class HttpDownloaderTest : public testing::Test {
 protected:
  void SetUp() override {
    served_.Mount(server_.server(), "/file");
    other_.Mount(server_.server(), "/other");
    server_.server().Get("/moved",
                         [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/file"); });
    server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("an error page of some length", "text/plain");
    });
    // HEAD is answered by the GET handlers.
    server_.server().Get("/hang", [gate = gate_](const httplib::Request&, httplib::Response& response) {
      gate->Wait();
      response.set_header("Content-Length", "1234");
    });
    server_.Start();
  }
  // Opening the gate before Stop releases any /hang handler still blocked, which would otherwise
  // hold the server's workers.
  void TearDown() override {
    gate_->Open();
    server_.Stop();
  }

  // Init is repeated on every call because a download uses up the previous Init. listener_ stays
  // null unless a test sets it.
  bool Download(const std::string& path, const std::string& url = "/file") {
    EXPECT_TRUE(downloader_.Init(listener_, 1.0, 0));
    return downloader_.Download(Utf8ToWide(server_.url(url)).c_str(), Utf8ToWide(path).c_str());
  }

  kit::TempWorld world_;
  // The services outlive the server, whose workers may still be finishing a response.
  kit::RangeFileService served_{kFileSize};
  kit::RangeFileService other_{1000, 7};
  std::shared_ptr<kit::Gate> gate_ = std::make_shared<kit::Gate>();
  kit::LocalHttpServer server_;
  HttpDownloader downloader_;
  DownloadListener* listener_ = nullptr;
  // The two folders do not exist yet, so a download must create them.
  const std::string target_ = world_.root() + "/new/folders/file.bin";
};

TEST_F(HttpDownloaderTest, DownloadsIntoNewFoldersWithTheDefaultHeaders) {
  // The entry with an empty name is not expected on the wire. Only User-Agent and Referer are
  // checked.
  downloader_.SetDefaultHeaders({{"User-Agent: ", "tester ql_kit/ netcore"}, {"Expect:", ""}, {"", "skipped"}});
  ASSERT_TRUE(Download(target_, "/moved"));
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
  EXPECT_EQ(downloader_.GetErrorCode(), 0);
  EXPECT_EQ(downloader_.GetDoneBytes(), kFileSize);
  EXPECT_EQ(downloader_.GetTotalBytes(), kFileSize);
  // The last recorded request is the one made after the redirect, hence its path is /file.
  const kit::RecordedRequest request = server_.requests().back();
  EXPECT_EQ(request.path, "/file");
  EXPECT_EQ(request.headers.find("User-Agent")->second, "tester ql_kit/ netcore");
  EXPECT_EQ(request.headers.find("Referer")->second, server_.url("/moved")) << "the referer follows redirects";
}

TEST_F(HttpDownloaderTest, ACutDownloadResumesWithARange) {
  // The next response stops after 100000 of the 300000 bytes, leaving a partial file.
  served_.CutNextResponses(1, 100000);
  EXPECT_FALSE(Download(target_));
  EXPECT_EQ(downloader_.GetErrorCode(), CURLE_PARTIAL_FILE);
  EXPECT_EQ(downloader_.GetErrorText(), curl_easy_strerror(CURLE_PARTIAL_FILE));
  EXPECT_EQ(kit::ReadFile(target_), served_.Bytes(0, 100000));

  ASSERT_TRUE(Download(target_));
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
  ASSERT_EQ(served_.gets().size(), 2u);
  // The first field of each recorded GET is its range start, so 100000 means the resume asked for
  // bytes 100000 onward.
  EXPECT_EQ(served_.gets()[1].first, 100000);
  EXPECT_EQ(downloader_.GetDoneBytes(), kFileSize) << "counted with the bytes already there";

  ASSERT_TRUE(Download(target_));
  // -1 is a request with no range.
  EXPECT_EQ(served_.gets()[2].first, -1) << "a finished download starts afresh";
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
}

TEST_F(HttpDownloaderTest, ResumingStartsOverWhenTheFileIsNotWhatWasSaved) {
  served_.CutNextResponses(1, 100000);
  EXPECT_FALSE(Download(target_));
  // The partial file no longer matches what the first attempt saved, so its bytes cannot be
  // trusted for a resume.
  world_.WriteFile("new/folders/file.bin", "changed by someone else");
  ASSERT_TRUE(Download(target_));
  EXPECT_EQ(served_.gets()[1].first, -1);
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
}

TEST_F(HttpDownloaderTest, AnotherUrlOrPathStartsOver) {
  served_.CutNextResponses(1, 100000);
  EXPECT_FALSE(Download(target_));
  // A different target path does not inherit the first target's partial state, and the later
  // download from /other replaces that file's contents rather than appending.
  const std::string second = world_.WriteFile("second.bin", "old content of the second file");
  ASSERT_TRUE(Download(second));
  EXPECT_EQ(served_.gets()[1].first, -1);
  EXPECT_EQ(kit::ReadFile(second), served_.Content());
  ASSERT_TRUE(Download(second, "/other"));
  EXPECT_EQ(kit::ReadFile(second), other_.Content());
}

TEST_F(HttpDownloaderTest, AServerIgnoringTheRangeGivesTheWholeFileOnce) {
  served_.CutNextResponses(1, 100000);
  EXPECT_FALSE(Download(target_));
  // The server now answers a range request with 200 and the whole body, which must replace the
  // partial bytes, not follow them.
  served_.SetRangesIgnored(true);
  ASSERT_TRUE(Download(target_));
  EXPECT_EQ(served_.gets()[1].status, 200);
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
}

TEST_F(HttpDownloaderTest, AnErrorPageNeverLandsInTheFile) {
  // A failed fresh download writes nothing, not even the error page's body. The text ends with the
  // range start, 0 here.
  served_.FailNextRequests(1, 404);
  EXPECT_FALSE(Download(target_));
  EXPECT_TRUE(downloader_.IsServerError());
  EXPECT_EQ(downloader_.GetErrorCode(), 404);
  EXPECT_EQ(downloader_.GetErrorText(), "下载服务器出错.(404) Range: 0- ");
  EXPECT_FALSE(std::filesystem::exists(target_)) << "a fresh download leaves no file";

  served_.CutNextResponses(1, 100000);
  // The second attempt resumes from 100000 and fails with a server error, which must not append
  // its page.
  EXPECT_FALSE(Download(target_));
  served_.FailNextRequests(1, 503);
  EXPECT_FALSE(Download(target_));
  // The test server turns a short error page asked for with a range into 416.
  const int status = downloader_.GetErrorCode();
  EXPECT_TRUE(status == 503 || status == 416) << status;
  EXPECT_EQ(downloader_.GetErrorText(), "下载服务器出错.(" + std::to_string(status) + ") Range: 100000- ");
  EXPECT_EQ(kit::ReadFile(target_), served_.Bytes(0, 100000)) << "the partial file keeps only its own bytes";

  // A successful resume clears the server error state.
  ASSERT_TRUE(Download(target_));
  EXPECT_FALSE(downloader_.IsServerError());
  EXPECT_EQ(served_.gets().back().first, 100000);
  EXPECT_EQ(kit::ReadFile(target_), served_.Content());
}

TEST_F(HttpDownloaderTest, SetResumeStateContinuesAnEarlierRunsFile) {
  const std::string partial = world_.WriteFile("partial.bin", served_.Bytes(0, 1234));
  // The expected total of 300000 is at least the 1234 bytes already on disk, so the download
  // resumes at byte 1234.
  downloader_.SetResumeState(Utf8ToWide(server_.url("/file")).c_str(), Utf8ToWide(partial).c_str(), kFileSize);
  ASSERT_TRUE(Download(partial));
  EXPECT_EQ(served_.gets()[0].first, 1234);
  EXPECT_EQ(kit::ReadFile(partial), served_.Content());

  // An expected total below the file's size is not believed.
  const std::string longer = world_.WriteFile("longer.bin", served_.Bytes(0, 1234));
  HttpDownloader fresh;
  // 1000 is below the 1234 bytes on disk, so the state is dropped and the GET carries no range.
  fresh.SetResumeState(Utf8ToWide(server_.url("/file")).c_str(), Utf8ToWide(longer).c_str(), 1000);
  ASSERT_TRUE(fresh.Init(nullptr, 1.0, 0));
  ASSERT_TRUE(fresh.Download(Utf8ToWide(server_.url("/file")).c_str(), Utf8ToWide(longer).c_str()));
  EXPECT_EQ(served_.gets()[1].first, -1);
  EXPECT_EQ(kit::ReadFile(longer), served_.Content());
}

TEST_F(HttpDownloaderTest, FailuresReportTheirCause) {
  // A folder cannot be opened as the target file.
  EXPECT_FALSE(Download(world_.root()));
  EXPECT_EQ(downloader_.GetErrorCode(), static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(downloader_.IsServerError());

  ASSERT_TRUE(downloader_.Init(nullptr, 1.0, 0));
  // ClosedPort gives a port nothing listens on, so the connection itself fails.
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/file";
  EXPECT_FALSE(downloader_.Download(Utf8ToWide(closed).c_str(), Utf8ToWide(target_).c_str()));
  EXPECT_EQ(downloader_.GetErrorCode(), CURLE_COULDNT_CONNECT);
  EXPECT_EQ(downloader_.GetErrorText(), curl_easy_strerror(CURLE_COULDNT_CONNECT));

  // The Init at 208 was used up by the previous download, so this call must fail.
  EXPECT_FALSE(downloader_.Download(Utf8ToWide(server_.url("/file")).c_str(), Utf8ToWide(target_).c_str()))
      << "a download without Init";
}

TEST_F(HttpDownloaderTest, ProgressIsReportedOnceEachChangeAndPeriodically) {
  RecordingListener listener;
  listener_ = &listener;
  // At kFileSize bytes per second the whole file takes about a second, long enough for periodic
  // reports.
  served_.SetBytesPerSecond(kFileSize);  // about a second
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Download(target_));
  const auto elapsed = std::chrono::steady_clock::now() - start;

  std::vector<int> changes;
  int forced = 0;
  for (const Report& report : listener.reports) {
    EXPECT_EQ(report.total, kFileSize);
    // The percentage is the integer share of the total: 150000 done of 300000 gives 50.
    EXPECT_EQ(report.progress, static_cast<int>(report.done * 100 / kFileSize));
    if (report.forced) {
      ++forced;
    } else {
      changes.push_back(report.progress);
    }
  }
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end()));
  // Non-forced reports only come on a change of percentage, so no value repeats.
  EXPECT_EQ(std::adjacent_find(changes.begin(), changes.end()), changes.end()) << "each value once";
  EXPECT_EQ(changes.back(), 100);
  EXPECT_GE(forced, 1);
  // Forced reports come at most once per 500 ms plus one. About 1100 ms elapsed allows up to 3.
  EXPECT_LE(forced, 1 + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 500);
  EXPECT_GE(listener.speeds, 1);
  EXPECT_TRUE(std::regex_match(downloader_.GetSpeedText(), std::regex(R"(\d+\.\d\d(G|M|KB|byte)/s)")))
      << downloader_.GetSpeedText();
}

TEST_F(HttpDownloaderTest, ProgressIsMappedIntoTheCallersRange) {
  RecordingListener listener;
  // Progress is mapped as base plus scale times percent: with 0.5 and 10, 50% becomes 35 and 100%
  // becomes 60.
  ASSERT_TRUE(downloader_.Init(&listener, 0.5, 10));
  ASSERT_TRUE(downloader_.Download(Utf8ToWide(server_.url("/file")).c_str(), Utf8ToWide(target_).c_str()));
  ASSERT_FALSE(listener.reports.empty());
  for (const Report& report : listener.reports) {
    EXPECT_GE(report.progress, 10);
    EXPECT_LE(report.progress, 60);
  }
  EXPECT_EQ(listener.reports.back().progress, 60);
}

TEST_F(HttpDownloaderTest, CloseSocketEndsARunningDownload) {
  RecordingListener listener;
  listener_ = &listener;
  // At 20000 bytes per second the 300000-byte file would take about 15 s, so the download is still
  // running when the socket is closed.
  served_.SetBytesPerSecond(20000);
  bool result = true;
  std::thread running([&] { result = Download(target_); });
  // The first speed report shows that data is flowing before CloseSocket is called from this
  // thread.
  ASSERT_TRUE(kit::WaitUntil([&] { return listener.speeds > 0; }));
  downloader_.CloseSocket();
  running.join();
  EXPECT_FALSE(result);
  EXPECT_NE(downloader_.GetErrorCode(), 0);
}

TEST_F(HttpDownloaderTest, RemoteFileSize) {
  // The size comes from HEAD requests, and a redirect is followed to the file.
  EXPECT_EQ(GetRemoteFileSize(server_.url("/file").c_str()), kFileSize);
  EXPECT_EQ(GetRemoteFileSize(server_.url("/moved").c_str()), kFileSize);
  EXPECT_EQ(GetRemoteFileSize(("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/").c_str()), -1);
  // With no Content-Length in the answer the size is unknown and reported as -1.
  served_.SetLengthHidden(true);
  EXPECT_EQ(GetRemoteFileSize(server_.url("/file").c_str()), -1);
  EXPECT_EQ(served_.gets().size(), 0u) << "only HEAD requests";
}

TEST_F(HttpDownloaderTest, RemoteFileSizeIsBoundedInTime) {
  RemoteFileSizeLimits limits;
  // /hang blocks until TearDown opens its gate, so only the 300 ms timeout ends the query.
  limits.timeoutMs = 300;
  EXPECT_EQ(GetRemoteFileSize(server_.url("/hang").c_str(), nullptr, limits), -1);
  EXPECT_EQ(GetRemoteFileSize(server_.url("/missing").c_str()), -1) << "an error page's length is not the file's";
}

TEST_F(HttpDownloaderTest, RemoteFileSizeCanBeCancelledFromAnotherThread) {
  // Without the flag the answer would come when the gate gives up waiting, with a length.
  RemoteFileSizeLimits limits;
  // The timeout is ten minutes, so only the cancel flag can end the query within the test.
  limits.timeoutMs = 600000;
  std::atomic<bool> cancel{false};
  double size = 0;
  std::thread asking([&] { size = GetRemoteFileSize(server_.url("/hang").c_str(), &cancel, limits); });
  // One arrival at the gate means the request reached the handler before the flag is raised.
  ASSERT_TRUE(kit::WaitUntil([&] { return gate_->arrivals() == 1; }));
  cancel = true;
  asking.join();
  EXPECT_EQ(size, -1);
}

// A resume of a 200,000-byte remote file from a 100,000-byte partial file, answered by a server
// that says whatever the case gives.
class HostileRangeTest : public testing::Test {
 protected:
  // The partial file holds the first half of the remote file, so a correct reply is a 206 for
  // bytes 100000 to 199999.
  static constexpr std::int64_t kRemoteSize = 200000;
  static constexpr std::int64_t kPartialSize = 100000;

  // The download's result with the answer's head lines (after the status line) and body.
  bool Resume(const std::string& headLines, const std::string& body) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/file";
    downloader_.SetResumeState(Utf8ToWide(url).c_str(), Utf8ToWide(partial_).c_str(), -1);
    EXPECT_TRUE(downloader_.Init(nullptr, 1.0, 0));
    bool result = false;
    std::thread downloading(
        [&] { result = downloader_.Download(Utf8ToWide(url).c_str(), Utf8ToWide(partial_).c_str()); });
    // The server accepts and reads the request while the download runs on its own thread, because
    // Download blocks until the reply ends.
    EXPECT_TRUE(server_.Accept());
    const std::optional<std::string> request = server_.ReceiveThrough("\r\n\r\n");
    EXPECT_TRUE(request && request->find("Range: bytes=100000-") != std::string::npos) << request.value_or("");
    server_.Send("HTTP/1.1 206 Partial Content\r\n" + headLines + "\r\n" + body);
    // Closing the connection ends the reply even when its body is shorter than its headers
    // announce.
    server_.CloseConnection();
    downloading.join();
    return result;
  }

  kit::TempWorld world_;
  const kit::RangeFileService remote_{kRemoteSize};
  // Declared after world_ and remote_ because it is built from both.
  const std::string partial_ = world_.WriteFile("partial.bin", remote_.Bytes(0, kPartialSize));
  kit::LocalTcpServer server_;
  HttpDownloader downloader_;
};

TEST_F(HostileRangeTest, OnlyTheRestOfTheFileIsAppended) {
  const std::string rest = remote_.Bytes(kPartialSize, kRemoteSize - kPartialSize);
  // An exact range for the rest of the file, with a matching length, is the only reply that is
  // accepted.
  ASSERT_TRUE(Resume("Content-Range: bytes 100000-199999/200000\r\nContent-Length: 100000\r\n", rest));
  EXPECT_TRUE(kit::ReadFile(partial_) == remote_.Content());
  EXPECT_EQ(downloader_.GetTotalBytes(), kRemoteSize);
}

TEST_F(HostileRangeTest, AnyOtherRangeLeavesThePartialFile) {
  const std::string whole = remote_.Content();
  struct Case {
    const char* what;
    std::string headLines;
    std::string body;
  };
  const Case cases[] = {
      {"from byte 0", "Content-Range: bytes 0-199999/200000\r\nContent-Length: 200000\r\n", whole},
      {"no Content-Range", "Content-Length: 100000\r\n", whole.substr(kPartialSize)},
      {"ends before the end", "Content-Range: bytes 100000-149999/200000\r\nContent-Length: 50000\r\n",
       whole.substr(kPartialSize, 50000)},
      {"length disagrees with the range", "Content-Range: bytes 100000-199999/200000\r\nContent-Length: 50000\r\n",
       whole.substr(kPartialSize, 50000)},
      {"no body", "Content-Range: bytes 100000-199999/200000\r\nContent-Length: 0\r\n", ""},
      {"2^63 - 1 bytes announced",
       "Content-Range: bytes 100000-9223372036854775806/9223372036854775807\r\n"
       "Content-Length: 9223372036854775807\r\n",
       whole.substr(kPartialSize, 1000)},
      {"numbers past 2^63",
       "Content-Range: bytes 100000-99999999999999999999/99999999999999999999\r\nContent-Length: 1000\r\n",
       whole.substr(kPartialSize, 1000)},
      {"a unit other than bytes", "Content-Range: items 100000-199999/200000\r\nContent-Length: 100000\r\n",
       whole.substr(kPartialSize)},
  };
  for (const Case& c : cases) {
    // Each case starts again from the same 100000-byte partial file.
    world_.WriteFile("partial.bin", remote_.Bytes(0, kPartialSize));
    EXPECT_FALSE(Resume(c.headLines, c.body)) << c.what;
    // Every rejected reply reports a curl range error and keeps the partial file byte for byte.
    EXPECT_EQ(downloader_.GetErrorCode(), CURLE_RANGE_ERROR) << c.what;
    const std::string kept = kit::ReadFile(partial_);
    EXPECT_TRUE(kept == remote_.Bytes(0, kPartialSize)) << c.what << ": " << kept.size() << " bytes";
  }
}

// The server's certificate is signed by a test authority the downloader does not trust, so TLS
// fails before any request is handled.
TEST(HttpsDownloaderTest, TheServerMustBeTrusted) {
  kit::TempWorld world;
  kit::TestCertificateAuthority authority;
  kit::TestCertificate certificate(authority);
  kit::RangeFileService served(1000);
  kit::LocalHttpServer server(certificate);
  served.Mount(server.server(), "/file");
  server.Start();
  HttpDownloader downloader;
  ASSERT_TRUE(downloader.Init(nullptr, 1.0, 0));
  EXPECT_FALSE(downloader.Download(Utf8ToWide(server.url("/file")).c_str(), Utf8ToWide(world.Path("f")).c_str()));
  EXPECT_EQ(downloader.GetErrorCode(), CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(GetRemoteFileSize(server.url("/file").c_str()), -1);
  // No HEAD reached the handler, so the size query failed during the handshake as well.
  EXPECT_EQ(served.headCount(), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER

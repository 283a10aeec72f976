// Servers that break the protocol: what they send must never end as a wrong file reported as a
// success.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "kit/raw_http_server.h"
#include "kit/wait.h"

namespace {

namespace fs = std::filesystem;
using kit::HttpAnswer;
using kit::RawAnswer;
using kit::RawRequest;

class SegdlHostileServerTest : public segdl_test::DownloadTest {
 protected:
  // Serves `content` through the handler; a null answer from it means "answer correctly".
  void Run(const std::string& content, std::function<std::unique_ptr<RawAnswer>(const RawRequest&)> hostile) {
    content_ = content;
    server_ = std::make_unique<kit::RawHttpServer>([this, hostile](const RawRequest& request) {
      std::unique_ptr<RawAnswer> answer = hostile(request);
      return answer ? *answer : kit::ServeFile(request, content_);
    });
  }
  std::string Url(const std::string& path = "/file") const { return server_->url(path); }
  int GetsOf(long long first) const {
    int count = 0;
    for (const RawRequest& request : server_->requests())
      count += request.method == "GET" && request.rangeFirst == first;
    return count;
  }
  void ExpectTarget(const std::string& expected) {
    ASSERT_TRUE(fs::exists(Target())) << log.text();
    const std::string got = kit::ReadFile(Target());
    EXPECT_EQ(got.size(), expected.size()) << log.text();
    EXPECT_TRUE(got == expected) << "content differs\n" << log.text();
  }

  std::string content_;
  std::unique_ptr<kit::RawHttpServer> server_;
};

std::string Garbage(size_t size) { return std::string(size, '\xEE'); }

std::unique_ptr<RawAnswer> Answer(std::string bytes, RawAnswer::Then then = RawAnswer::Then::KeepAlive) {
  return std::make_unique<RawAnswer>(RawAnswer{std::move(bytes), then});
}

// The first answer for the first range carries more bytes than the range; every later answer is
// right. The download must come out whole and exact, whatever became of the extra bytes.
TEST_F(SegdlHostileServerTest, AnswersLongerThanTheRangeNeverLandInTheFile) {
  struct Case {
    const char* name;
    int diskCache;
    size_t excess;
    bool rangesRefused;    // one open slice over the whole file
    bool lengthAnnounced;  // else the body ends when the connection closes
  };
  const Case cases[] = {
      {"extra bytes written straight over the next slice", 0, 500, false, true},
      {"extra bytes beyond the cache over the next slice", 4096, 20000, false, true},
      {"a body without length running past its range", 0, 500, false, false},
      {"one slice growing the file past its size", 0, 2000, true, true},
      {"one slice without length growing the file past its size", 0, 2000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = kit::RangeFileService(3000 * 10, 7).Content();
    const size_t slice = content.size() / 3;
    std::atomic<bool> misbehaved{false};
    Run(content, [&](const RawRequest& request) -> std::unique_ptr<RawAnswer> {
      const std::string length = "Content-Length: ";
      if (c.rangesRefused) {
        if (request.method == "HEAD") {
          return Answer(HttpAnswer("200 OK", {length + std::to_string(content.size()), "Accept-Ranges: none"}, ""));
        }
        if (misbehaved.exchange(true))
          return Answer(HttpAnswer("200 OK", {length + std::to_string(content.size())}, content));
        // Announces even more than it sends, then closes: the attempt fails after its bytes.
        std::vector<std::string> headers;
        if (c.lengthAnnounced) headers.push_back(length + std::to_string(content.size() + c.excess + 100));
        return Answer(HttpAnswer("200 OK", headers, content + Garbage(c.excess)), RawAnswer::Then::Close);
      }
      if (request.method != "GET" || request.rangeFirst != 0 || misbehaved.exchange(true)) return nullptr;
      // Held until the slice after it is on disk, so the excess would land on finished bytes.
      kit::WaitUntil([&] { return GetsOf(static_cast<long long>(2 * slice)) > 0; });
      const std::string body = content.substr(0, slice) + Garbage(c.excess);
      std::vector<std::string> headers = {"Content-Range: bytes 0-" + std::to_string(slice - 1) + "/" +
                                          std::to_string(content.size())};
      if (c.lengthAnnounced) headers.push_back(length + std::to_string(body.size()));
      return Answer(HttpAnswer("206 Partial Content", headers, body), RawAnswer::Then::Close);
    });
    segdl::Downloader downloader;
    downloader.setThreadNum(2);
    downloader.setSlicePolicy(segdl::FIXED_COUNT, 3);
    downloader.setDiskCacheSize(c.diskCache);
    ASSERT_EQ(Download(downloader, Url()), segdl::SUCCESSED) << log.text();
    ExpectTarget(content);
    EXPECT_TRUE(misbehaved);
    server_.reset();
    fs::remove(Target());
  }
}

// The size is that of the final answer, read whatever its line ends and spacing.
TEST_F(SegdlHostileServerTest, FileSizeIsTheFinalAnswersWhateverItsLineEnds) {
  struct Case {
    const char* name;
    std::string path;  // requested
    std::function<std::unique_ptr<RawAnswer>(const RawRequest&, const std::string& content)> head;
  };
  const Case cases[] = {
      {"bare LF line ends", "/file",
       [](const RawRequest& request, const std::string& content) -> std::unique_ptr<RawAnswer> {
         if (request.method != "HEAD") return nullptr;
         return Answer(HttpAnswer(
             "200 OK", {"Content-Length: " + std::to_string(content.size()), "Accept-Ranges: bytes"}, "", "\n"));
       }},
      {"no blank after the colon", "/file",
       [](const RawRequest& request, const std::string& content) -> std::unique_ptr<RawAnswer> {
         if (request.method != "HEAD") return nullptr;
         return Answer(HttpAnswer("200 OK", {"content-length:" + std::to_string(content.size())}, ""));
       }},
      {"a redirect of length 0 before a final answer without length", "/old",
       [](const RawRequest& request, const std::string&) -> std::unique_ptr<RawAnswer> {
         if (request.target == "/old")
           return Answer(HttpAnswer("302 Found", {"Location: /file", "Content-Length: 0"}, ""));
         if (request.method != "HEAD") return nullptr;
         return Answer(HttpAnswer("200 OK", {"Accept-Ranges: bytes"}, ""), RawAnswer::Then::Close);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = kit::RangeFileService(50000, 3).Content();
    Run(content, [&](const RawRequest& request) { return c.head(request, content); });
    segdl::Downloader downloader;
    downloader.setThreadNum(2);
    downloader.setSlicePolicy(segdl::FIXED_SIZE, 16384);
    // Judges the download where the size stays unknown.
    downloader.setHashVerifyPolicy(segdl::WHEN_SIZE_UNKNOWN, segdl::MD5, kit::RangeFileService(50000, 3).Md5Hex());
    ASSERT_EQ(Download(downloader, Url(c.path)), segdl::SUCCESSED) << log.text();
    ExpectTarget(content);
    server_.reset();
    fs::remove(Target());
  }
}

}  // namespace

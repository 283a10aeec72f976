// The HTTP client, the downloader and the size query against servers that break the protocol:
// every request ends, with a failure where the answer cannot be trusted.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "kit/raw_http_server.h"
#include "kit/temp_world.h"
#include "support/net/http_client.h"
#include "support/net/http_downloader.h"
#include "support/net/remote_file_size.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using Then = kit::RawAnswer::Then;

const std::string kBody(1000, 'b');

// A raw server answer together with what the server does after sending it: reset, close or stall.
// It also holds the result code the client must return.
struct HostileCase {
  const char* what;
  kit::RawAnswer answer;
  int clientResult;
};

TEST(HostileServerTest, TheClientEndsEveryBrokenAnswer) {
  // Only the bare-LF case succeeds, so answers with LF-only line ends are accepted.
  const HostileCase cases[] = {
      {"reset in the body",
       {kit::HttpAnswer("200 OK", {"Content-Length: 1000"}, kBody.substr(0, 100)), Then::Reset},
       kHttpOtherFailure},
      {"closed before the announced length",
       {kit::HttpAnswer("200 OK", {"Content-Length: 1000"}, kBody.substr(0, 100)), Then::Close},
       kHttpOtherFailure},
      {"a length of 2^63 - 1",
       {kit::HttpAnswer("200 OK", {"Content-Length: 9223372036854775807"}, kBody), Then::Close},
       kHttpOtherFailure},
      {"a negative length", {kit::HttpAnswer("200 OK", {"Content-Length: -5"}, kBody), Then::Close}, kHttpOtherFailure},
      {"stalled in the body",
       {kit::HttpAnswer("200 OK", {"Content-Length: 1000"}, kBody.substr(0, 100)), Then::Stall},
       kHttpTimedOut},
      {"stalled before any byte", {"", Then::Stall}, kHttpTimedOut},
      {"no status line", {"garbage without a status\r\n\r\n", Then::Close}, kHttpOtherFailure},
      {"a chunk size that is not a number",
       {kit::HttpAnswer("200 OK", {"Transfer-Encoding: chunked"}, "zz\r\nabc\r\n0\r\n\r\n"), Then::Close},
       kHttpOtherFailure},
      {"a chunk size past 2^64",
       {kit::HttpAnswer("200 OK", {"Transfer-Encoding: chunked"}, "1FFFFFFFFFFFFFFFFF\r\nabc\r\n"), Then::Close},
       kHttpOtherFailure},
      {"bare LF line ends", {kit::HttpAnswer("200 OK", {"Content-Length: 1000"}, kBody, "\n"), Then::Close}, kHttpOk},
  };
  for (const HostileCase& c : cases) {
    // A fresh server for each case, so no connection or request count carries over.
    kit::RawHttpServer server([&c](const kit::RawRequest&) { return c.answer; });
    HttpClient client;
    std::string response;
    // The last argument is the time-out in seconds. One second ends both stall cases with
    // kHttpTimedOut.
    EXPECT_EQ(client.Get(server.url("/page"), response, L"", "", 1), c.clientResult) << c.what;
    EXPECT_LE(response.size(), kBody.size()) << c.what;
  }
}

TEST(HostileServerTest, ADownloadResetInTheBodyResumesFromWhatArrived) {
  kit::TempWorld world;
  const std::string target = world.Path("file.bin");
  const std::string content(300000, 'c');
  // The first request gets 120000 of the 300000 bytes and is then reset. Any later request is
  // served from the whole content by ServeFile.
  kit::RawHttpServer server([&content](const kit::RawRequest& request) {
    if (request.number == 1) {
      return kit::RawAnswer{
          kit::HttpAnswer("200 OK", {"Content-Length: " + std::to_string(content.size())}, content.substr(0, 120000)),
          Then::Reset};
    }
    return kit::ServeFile(request, content);
  });
  HttpDownloader downloader;
  const std::wstring url = Utf8ToWide(server.url("/file"));
  ASSERT_TRUE(downloader.Init(nullptr, 1.0, 0));
  // The first download fails, and what it kept on disk is at most what arrived.
  EXPECT_FALSE(downloader.Download(url.c_str(), Utf8ToWide(target).c_str()));
  const std::size_t kept = kit::ReadFile(target).size();
  EXPECT_LE(kept, 120000u);
  ASSERT_TRUE(downloader.Init(nullptr, 1.0, 0));
  ASSERT_TRUE(downloader.Download(url.c_str(), Utf8ToWide(target).c_str()));
  EXPECT_TRUE(kit::ReadFile(target) == content);
  ASSERT_EQ(server.requests().size(), 2u);
  // The second request must ask for a range starting at the kept size, or for no range (-1) when
  // nothing was kept.
  EXPECT_EQ(server.requests()[1].rangeFirst, kept > 0 ? static_cast<std::int64_t>(kept) : -1);
}

TEST(HostileServerTest, TheSizeQueryTrustsOnlyAWholeAnswer) {
  struct Case {
    const char* what;
    kit::RawAnswer answer;
    // The expected size, with -1 meaning the answer was not trusted.
    double size;
  };
  const Case cases[] = {
      {"a plain length", {kit::HttpAnswer("200 OK", {"Content-Length: 1234"}, ""), Then::Close}, 1234},
      {"a negative length", {kit::HttpAnswer("200 OK", {"Content-Length: -5"}, ""), Then::Close}, -1},
      {"no status line", {"garbage\r\n\r\n", Then::Close}, -1},
      {"reset before the head ends", {"HTTP/1.1 200 OK\r\nContent-Length: 12", Then::Reset}, -1},
      {"stalled", {"HTTP/1.1 200 OK\r\n", Then::Stall}, -1},
  };
  RemoteFileSizeLimits limits;
  // A one-second time-out ends the stalled case.
  limits.timeoutMs = 1000;
  for (const Case& c : cases) {
    kit::RawHttpServer server([&c](const kit::RawRequest&) { return c.answer; });
    EXPECT_EQ(GetRemoteFileSize(server.url("/file").c_str(), nullptr, limits), c.size) << c.what;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

// Every transfer of the library keeps to http and https, for the URL it is given and for every
// redirect, and gives up a redirect loop.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "kit/local_http_server.h"
#include "kit/local_tcp_server.h"
#include "kit/temp_world.h"
#include "support/net/http_client.h"
#include "support/net/http_downloader.h"
#include "support/net/remote_file_size.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// One transfer kind of the network library, run against a given URL.
struct Transfer {
  const char* name;
  // True when the transfer was refused without reaching anything.
  std::function<bool(const std::string& url, const std::string& target)> refused;
  // False for the kind left out of the redirect test.
  bool followsRedirects;
};

// Each entry reports a refusal only when the call fails in the library's usual way and returns no
// response body.
const Transfer kTransfers[] = {
    {"GET",
     [](const std::string& url, const std::string&) {
       HttpClient client;
       std::string response;
       return client.Get(url, response, L"", "", 10) == kHttpOtherFailure && response.empty();
     },
     true},
    {"POST",
     [](const std::string& url, const std::string&) {
       HttpClient client;
       std::string response;
       return client.Post(url, "a=1", response, "", 0) == kHttpOtherFailure && response.empty();
     },
     true},
    {"multipart POST",
     [](const std::string& url, const std::string&) {
       HttpClient client;
       std::string response;
       return client.PostMultipart(url, {{"a", "1"}}, {}, response) == kHttpOtherFailure && response.empty();
     },
     false},
    {"ping", [](const std::string& url, const std::string&) { return PingUrl(url) == CURLE_UNSUPPORTED_PROTOCOL; },
     true},
    {"download",
     [](const std::string& url, const std::string& target) {
       // The download's refusal must come from curl's protocol check, with
       // CURLE_UNSUPPORTED_PROTOCOL as its error.
       HttpDownloader downloader;
       EXPECT_TRUE(downloader.Init(nullptr, 1.0, 0));
       return !downloader.Download(Utf8ToWide(url).c_str(), Utf8ToWide(target).c_str()) &&
              downloader.GetErrorCode() == CURLE_UNSUPPORTED_PROTOCOL;
     },
     true},
    {"remote size", [](const std::string& url, const std::string&) { return GetRemoteFileSize(url.c_str()) == -1; },
     true},
};

class TransferPolicyTest : public testing::Test {
 protected:
  void SetUp() override {
    // The FTP target is a raw listener, so any connection that tries it can be detected.
    Redirect("/to-ftp", "ftp://127.0.0.1:" + std::to_string(ftp_.port()) + "/file");
    Redirect("/to-file", "file://" + secret_);
    // A redirect to itself never ends unless the client limits redirects.
    Redirect("/loop", "/loop");
    server_.Start();
  }

  // The same redirect answers GET and POST, so both client methods meet it.
  void Redirect(const std::string& path, const std::string& location) {
    auto handler = [location](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(location);
    };
    server_.server().Get(path, handler);
    server_.server().Post(path, handler);
  }

  kit::TempWorld world_;
  const std::string secret_ = world_.WriteFile("secret.txt", "not for the network");
  const std::string target_ = world_.Path("out/fetched.bin");
  kit::LocalTcpServer ftp_;
  kit::LocalHttpServer server_;
};

TEST_F(TransferPolicyTest, AFileUrlIsRefused) {
  for (const Transfer& transfer : kTransfers) {
    EXPECT_TRUE(transfer.refused("file://" + secret_, target_)) << transfer.name;
  }
}

TEST_F(TransferPolicyTest, RedirectsToOtherSchemesAreRefused) {
  for (const Transfer& transfer : kTransfers) {
    // The multipart POST does not follow redirects, so it has nothing to refuse here.
    if (!transfer.followsRedirects) continue;
    for (const char* path : {"/to-ftp", "/to-file"}) {
      EXPECT_TRUE(transfer.refused(server_.url(path), target_)) << transfer.name << " " << path;
    }
  }
  // A connection that reached the listener waits in its queue.
  EXPECT_FALSE(ftp_.Accept(std::chrono::milliseconds(100))) << "nothing spoke FTP";
}

TEST_F(TransferPolicyTest, ARedirectLoopEnds) {
  HttpClient client;
  std::string response;
  // Each call gives up the loop: the client with its usual failure, the ping with
  // CURLE_TOO_MANY_REDIRECTS, the size query with -1.
  EXPECT_EQ(client.Get(server_.url("/loop"), response, L"", "", -1), kHttpOtherFailure);
  EXPECT_EQ(PingUrl(server_.url("/loop")), CURLE_TOO_MANY_REDIRECTS);
  EXPECT_EQ(GetRemoteFileSize(server_.url("/loop").c_str()), -1);
}

}  // namespace
}  // namespace GAMELAUNCHER

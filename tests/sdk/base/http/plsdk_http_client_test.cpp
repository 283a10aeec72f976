/*
 * Runs PLSDKHttpClient against a local services process that serves HTTPS with a certificate from
 * a test CA, following ServiceScript's routes. The tests check which servers are trusted, what a
 * finished or failed transfer carries, how POST bodies and headers are sent, and that one client
 * works from several threads at once.
 */
#include "sdk/base/http/plsdk_http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"

namespace PelmorSDKPC {
namespace {

using Headers = std::map<std::string, std::string>;

// Index of the only hop route that answers 200.
constexpr int kLastHop = 11;

// Answers by status, a stalled route, a chain of redirects /hop/0 .. /hop/11, an answer for
// posts, and /away redirecting to the given URL.
std::string ServiceScript(const std::string& awayUrl = "http://127.0.0.1:9/") {
  nlohmann::json routes = nlohmann::json::array();
  auto answer = [&](const std::string& path, int status, const std::string& body) {
    routes.push_back({{"method", "GET"}, {"path", path}, {"replies", {{{"status", status}, {"body", body}}}}});
  };
  answer("/ok", 200, "fine");
  answer("/missing", 404, "no such page");
  answer("/broken", 500, "server fault");
  routes.push_back({{"method", "GET"}, {"path", "/stall"}, {"replies", {{{"action", "stall"}}}}});
  // /hop/0 to /hop/10 each redirect one step, so a request starting at /hop/0 takes eleven
  // redirects and one at /hop/1 takes ten.
  for (int hop = 0; hop < kLastHop; ++hop) {
    routes.push_back(
        {{"method", "GET"},
         {"path", "/hop/" + std::to_string(hop)},
         {"replies", {{{"status", 302}, {"headers", {{"Location", "/hop/" + std::to_string(hop + 1)}}}}}}});
  }
  answer("/hop/" + std::to_string(kLastHop), 200, "end of the chain");
  routes.push_back(
      {{"method", "GET"}, {"path", "/away"}, {"replies", {{{"status", 302}, {"headers", {{"Location", awayUrl}}}}}}});
  routes.push_back({{"method", "POST"}, {"path", "/post"}, {"replies", {{{"status", 201}, {"body", "taken"}}}}});
  return nlohmann::json{{"routes", routes}}.dump();
}

std::string WriteCa(const kit::TempWorld& world, const std::string& name, const kit::TestCertificateAuthority& ca) {
  return world.WriteFile(name, ca.pem());
}

class HttpsClientTest : public testing::Test {
 protected:
  // Members are built in declaration order, and they rely on it: the certificate needs the CA, the
  // services process needs the world and the certificate, and the TLS options write the CA into
  // the world.
  kit::TempWorld world_;
  kit::TestCertificateAuthority trusted_;
  kit::TestCertificate certificate_{trusted_};
  kit::ServicesProcess services_{world_.root(), ServiceScript(), certificate_};
  PLSDKTlsOptions tls_{WriteCa(world_, "trusted.pem", trusted_)};
  PLSDKRequestOptions options_;
  PLSDKHttpClient client_;
};

TEST_F(HttpsClientTest, TrustFollowsTheCaBundle) {
  kit::TestCertificateAuthority foreign;
  struct Case {
    const char* name;
    std::string url;
    std::string caBundle;
    bool accepted;
  };
  // The same server reached by the name localhost, which the certificate does not carry.
  const std::string localhostUrl = "https://localhost:" + std::to_string(services_.port()) + "/ok";
  const Case cases[] = {
      {"server issued by the bundle's CA", services_.url("/ok"), tls_.caBundlePath, true},
      {"server issued by a foreign CA", services_.url("/ok"), WriteCa(world_, "foreign.pem", foreign), false},
      {"test CA absent from the default store", services_.url("/ok"), "", false},
      {"host name the certificate does not carry", localhostUrl, tls_.caBundlePath, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLSDKHttpResponse response = client_.get(c.url, {}, PLSDKTlsOptions{c.caBundle}, options_);
    EXPECT_EQ(response.success, c.accepted) << response.error;
    if (c.accepted) {
      EXPECT_EQ(response.statusCode, 200);
      EXPECT_EQ(response.body, "fine");
      EXPECT_EQ(response.error, "");
    } else {
      // A failed transfer carries status 0, no body and a non-empty error.
      EXPECT_EQ(response.statusCode, 0);
      EXPECT_EQ(response.body, "");
      EXPECT_NE(response.error, "");
    }
  }
}

TEST_F(HttpsClientTest, CompletedTransfersCarryTheStatusAndBody) {
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"/ok", 200, "fine"},
      {"/missing", 404, "no such page"},
      {"/broken", 500, "server fault"},
      {"/hop/1", 200, "end of the chain"},  // ten redirects, the most followed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PLSDKHttpResponse response = client_.get(services_.url(c.path), {}, tls_, options_);
    EXPECT_TRUE(response.success) << response.error;
    EXPECT_EQ(response.statusCode, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.error, "");
  }
}

TEST_F(HttpsClientTest, FailedTransfersCarryLibcurlsText) {
  PLSDKRequestOptions shortWait;
  shortWait.timeoutSec = 1;
  PLSDKRequestOptions noRedirects;
  noRedirects.followRedirects = false;
  struct Case {
    const char* name;
    std::string url;
    PLSDKRequestOptions options;
    CURLcode code;
  };
  // A plain HTTP server; /away is re-scripted to redirect to it, so following that redirect would
  // leave TLS.
  kit::ServicesProcess plain(world_.root(), R"({"routes": [{"method": "GET", "path": "/ok", "replies": [{}]}]})");
  services_.SetScript(ServiceScript(plain.url("/ok")));
  // Ten redirects succeed but eleven fail. Both the redirect to http and the file URL give
  // CURLE_UNSUPPORTED_PROTOCOL, so the client refuses those schemes. A 1 second time-out against
  // the stalled route gives CURLE_OPERATION_TIMEDOUT.
  const Case cases[] = {
      {"eleven redirects", services_.url("/hop/0"), options_, CURLE_TOO_MANY_REDIRECTS},
      {"a redirect from TLS to plain HTTP", services_.url("/away"), options_, CURLE_UNSUPPORTED_PROTOCOL},
      {"a file URL", "file:///etc/hostname", options_, CURLE_UNSUPPORTED_PROTOCOL},
      {"time-out", services_.url("/stall"), shortWait, CURLE_OPERATION_TIMEDOUT},
      {"unresolvable host", "https://no-such-host.invalid/", options_, CURLE_COULDNT_RESOLVE_HOST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLSDKHttpResponse response = client_.get(c.url, {}, tls_, c.options);
    EXPECT_FALSE(response.success);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_EQ(response.body, "");
    // The error is exactly curl_easy_strerror's text for the code, not a text of the client's own.
    EXPECT_EQ(response.error, curl_easy_strerror(c.code));
  }

  // With redirects off, the 302 itself counts as a completed transfer.
  PLSDKHttpResponse unfollowed = client_.get(services_.url("/hop/0"), {}, tls_, noRedirects);
  EXPECT_TRUE(unfollowed.success);
  EXPECT_EQ(unfollowed.statusCode, 302);
}

TEST_F(HttpsClientTest, PostSendsTheBodyWholeAndOneContentType) {
  struct Case {
    const char* name;
    Headers headers;
    std::string contentType;
    std::string expectedContentType;  // empty: no Content-Type line
  };
  // The caller's Content-Type header is matched without case and wins over the argument. With
  // neither a header nor an argument, no Content-Type is sent.
  const Case cases[] = {
      {"no header, no content type", {}, "", ""},
      {"content type argument", {{"X-Trace", "7"}}, "application/json", "application/json"},
      {"caller's header in upper case wins", {{"CONTENT-TYPE", "text/plain"}}, "application/json", "text/plain"},
      {"caller's header without argument", {{"content-type", "text/csv"}}, "", "text/csv"},
  };
  // The explicit length of 10 keeps the NUL after 'a', so the check shows the body is sent by
  // length and not cut at the NUL.
  const std::string body("a\0b{\"k\":1}", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting before the post lets the check below demand exactly one new request per post.
    size_t before = services_.requests().size();
    PLSDKHttpResponse response = client_.post(services_.url("/post"), c.headers, body, c.contentType, tls_, options_);
    EXPECT_TRUE(response.success) << response.error;
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, "taken");
    std::vector<kit::ServicesRequest> requests = services_.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const kit::ServicesRequest& sent = requests.back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), c.expectedContentType);
    // Without options.userAgent set, the client's own User-Agent is sent.
    EXPECT_EQ(sent.header("User-Agent"), "pelmor-sdk-pc/1.0");
    for (const auto& [name, value] : c.headers) EXPECT_EQ(sent.header(name), value) << name;
  }
}

// The share handle's DNS cache and TLS sessions are used by every thread of the client at once.
TEST_F(HttpsClientTest, OneClientServesSeveralThreadsAtOnce) {
  // Four threads of five requests each share client_ at once, and each thread counts the answers
  // that succeeded with the body "fine".
  constexpr int kThreads = 4;
  constexpr int kRequestsEach = 5;
  std::vector<std::future<int>> completed;
  for (int t = 0; t < kThreads; ++t) {
    completed.push_back(std::async(std::launch::async, [this] {
      int fine = 0;
      for (int i = 0; i < kRequestsEach; ++i) {
        PLSDKHttpResponse response = client_.get(services_.url("/ok"), {}, tls_, options_);
        // The bool adds 0 or 1 to the count.
        fine += response.success && response.body == "fine";
      }
      return fine;
    }));
  }
  for (auto& result : completed) EXPECT_EQ(result.get(), kRequestsEach);
}

TEST_F(HttpsClientTest, GetSendsTheHeaderMap) {
  PLSDKRequestOptions options;
  // options.userAgent replaces the default User-Agent on the wire.
  options.userAgent = "test-agent/2";
  PLSDKHttpResponse response =
      client_.get(services_.url("/ok"), {{"Authorization", "Bearer x"}, {"X-Game", "12"}}, tls_, options);
  ASSERT_TRUE(response.success) << response.error;
  const kit::ServicesRequest sent = services_.requests().back();
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.header("Authorization"), "Bearer x");
  EXPECT_EQ(sent.header("X-Game"), "12");
  EXPECT_EQ(sent.header("User-Agent"), "test-agent/2");
}

}  // namespace
}  // namespace PelmorSDKPC

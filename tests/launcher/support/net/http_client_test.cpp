/*
 * Tests HttpClient and PingUrl against a local httplib server, whose routes come from AddRoutes
 * and whose requests are recorded for header and body checks. Some routes wait on a shared Gate,
 * so a test can hold a request open and count arrivals, then release it. TearDown opens the gate
 * before stopping the server, so no handler stays blocked. HttpsClientTest runs the same routes
 * over TLS with a certificate from a test CA, and trust comes only from the CA bundle set with
 * SetHttpCaBundle.
 */
#include "support/net/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "http_test_support.h"
#include "kit/deflate.h"
#include "kit/gate.h"
#include "kit/local_http_server.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "support/net/http_tls_settings.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// One line per uploaded part, as the server parsed it.
std::string DescribeParts(const httplib::Request& request) {
  std::string text;
  // request.files is a multimap keyed by field name, so parts come out sorted by name. That is why
  // desc, dump, game_id and log appear in that order. Plain fields have an empty file name and
  // content type.
  for (const auto& [name, part] : request.files) {
    text += name + "|" + part.filename + "|" + part.content_type + "|" + part.content + "\n";
  }
  return text;
}

void AddRoutes(httplib::Server& server, const std::shared_ptr<kit::Gate>& gate) {
  server.Get("/page",
             [](const httplib::Request&, httplib::Response& response) { response.set_content("hello", "text/plain"); });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("not here", "text/html");
  });
  server.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(kit::Gzip("unpacked text"), "application/octet-stream");
  });
  auto redirect = [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/page"); };
  server.Get("/redirect", redirect);
  server.Post("/redirect", redirect);
  server.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  server.Get("/stall", [gate](const httplib::Request&, httplib::Response& response) {
    // Not a text type, so that the server sends it as it is instead of compressing it.
    response.set_chunked_content_provider("application/octet-stream", [gate](size_t offset, httplib::DataSink& sink) {
      // The first chunk sends 7 bytes at once. The next call blocks until the gate opens, so the
      // client sees a partial body and then silence.
      if (offset == 0) return sink.write("partial", 7);
      gate->Wait();
      sink.done();
      return true;
    });
  });
  // One byte a tenth of a second, more than a low-speed check asks, until the gate opens or some
  // twenty seconds have passed.
  auto trickle = [gate](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream", [gate](size_t offset, httplib::DataSink& sink) {
      constexpr size_t kTrickledBytes = 200;
      // Wait returns true once the gate is open, so the trickle ends either at 200 bytes or when
      // the test opens the gate.
      if (offset >= kTrickledBytes || gate->Wait(std::chrono::milliseconds(100))) {
        sink.done();
        return true;
      }
      return sink.write(".", 1);
    });
  };
  server.Get("/trickle", trickle);
  server.Post("/trickle", trickle);
  auto hang = [gate](const httplib::Request&, httplib::Response& response) {
    // Blocks before any header is sent, so the client receives nothing at all until the gate
    // opens.
    gate->Wait();
    response.set_content("late", "text/plain");
  };
  server.Get("/hang", hang);
  server.Post("/hang", hang);
  server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content("got:" + request.body, "text/plain");
  });
  server.Post("/upload", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(DescribeParts(request), "text/plain");
  });
}

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    AddRoutes(server_.server(), gate_);
    server_.Start();
  }
  void TearDown() override {
    gate_->Open();
    server_.Stop();
  }

  std::string Url(const std::string& path) { return server_.url(path); }

  kit::TempWorld world_;
  std::shared_ptr<kit::Gate> gate_ = std::make_shared<kit::Gate>();
  kit::LocalHttpServer server_;
  HttpClient client_;
};

TEST_F(HttpClientTest, GetSendsCookieHeadersAndAcceptEncoding) {
  // The entry with an empty name and the one with an empty value are not sent.
  client_.SetHeaders({{"X-One", "1"}, {"", "skipped"}, {"X-Empty", ""}});
  std::string response;
  EXPECT_EQ(client_.Get(Url("/page"), response, L"", "a=b", -1), kHttpOk);
  EXPECT_EQ(response, "hello");
  ASSERT_EQ(server_.requests().size(), 1u);
  const kit::RecordedRequest request = server_.requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.headers.find("Cookie")->second, "a=b");
  EXPECT_EQ(request.headers.find("X-One")->second, "1");
  EXPECT_EQ(request.headers.count("X-Empty"), 0u) << "a header without value is not sent";
  EXPECT_NE(request.headers.find("Accept-Encoding")->second.find("gzip"), std::string::npos);
}

TEST_F(HttpClientTest, GetAnswers) {
  struct Case {
    const char* path;
    const char* body;
  };
  for (const Case& c : {Case{"/gzip", "unpacked text"}, Case{"/missing", "not here"}, Case{"/redirect", "hello"}}) {
    std::string response;
    EXPECT_EQ(client_.Get(Url(c.path), response, L"", "", 30), kHttpOk) << c.path;
    EXPECT_EQ(response, c.body) << c.path;
  }
}

TEST_F(HttpClientTest, AnEmptyAnswerLeavesTheCallersText) {
  std::string response = "old";
  EXPECT_EQ(client_.Get(Url("/empty"), response, L"", "", -1), kHttpOk);
  // A 204 answer has no body, so the caller's text is left as it was, and there is nothing to
  // take.
  EXPECT_EQ(response, "old");
  EXPECT_FALSE(client_.TakeResponse(response));
}

TEST_F(HttpClientTest, EmptyUrlAndBusyObjectAreRefused) {
  std::string response = "old";
  EXPECT_EQ(client_.Get("", response, L"", "", -1), kHttpOtherFailure);
  EXPECT_EQ(client_.Post("", "x", response, "", 0), kHttpOtherFailure);
  EXPECT_EQ(client_.PostMultipart("", {}, {}, response), kHttpOtherFailure);
  EXPECT_EQ(response, "old");

  int first = -1;
  std::string firstResponse;
  std::thread running([&] { first = client_.Get(Url("/hang"), firstResponse, L"", "", -1); });
  // Waits until the first request is inside the hang handler, so the client is surely busy.
  ASSERT_TRUE(kit::WaitUntil([&] { return gate_->arrivals() == 1; }));
  // The same client refuses a second request while one is running, without touching the response.
  EXPECT_EQ(client_.Get(Url("/page"), response, L"", "", -1), kHttpOtherFailure);
  EXPECT_EQ(response, "old");
  gate_->Open();
  running.join();
  EXPECT_EQ(first, kHttpOk);
  EXPECT_EQ(firstResponse, "late");
  EXPECT_EQ(client_.Get(Url("/page"), response, L"", "", -1), kHttpOk) << "usable again";
}

TEST_F(HttpClientTest, GetTimeOutKeepsThePartialBody) {
  std::string response;
  // 0 seconds: libcurl's own connect time-out, and 2 seconds in all.
  EXPECT_EQ(client_.Get(Url("/stall"), response, L"", "", 0), kHttpTimedOut);
  EXPECT_EQ(response, "partial");
}

TEST_F(HttpClientTest, TransferFailuresMapToCodes) {
  struct Case {
    std::string url;
    int code;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", kHttpConnectFailed},
      {"http://no-such-host.invalid/", kHttpHostNotResolved},
      {"nosuchscheme://127.0.0.1/", kHttpOtherFailure},
  };
  for (const Case& c : cases) {
    std::string response;
    EXPECT_EQ(client_.Get(c.url, response, L"", "", 5), c.code) << c.url;
    EXPECT_EQ(client_.Post(c.url, "x", response, "", 0), c.code) << c.url;
    EXPECT_TRUE(response.empty());
  }
}

TEST_F(HttpClientTest, PostSendsTheBodyAsFormData) {
  // Both a normal body and an empty one are sent as they are, with the form content type.
  for (const std::string body : {"a=1&b=%20x", ""}) {
    server_.ClearRequests();
    std::string response;
    EXPECT_EQ(client_.Post(Url("/form"), body, response, "sid=7", 0), kHttpOk);
    EXPECT_EQ(response, "got:" + body);
    ASSERT_EQ(server_.requests().size(), 1u);
    const kit::RecordedRequest request = server_.requests()[0];
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.find("Cookie")->second, "sid=7");
  }
  std::string response;
  EXPECT_EQ(client_.Post(Url("/redirect"), "a=1", response, "", 0), kHttpOk);
  EXPECT_EQ(response, "hello") << "redirects are followed";
}

TEST_F(HttpClientTest, PostsEndWhenTheServerStalls) {
  // libcurl judges the speed over its last few seconds, so each stall takes some seconds: both
  // requests run at once.
  HttpClient multipart;
  // Both clients get the same settings, so the plain and multipart POSTs are held to one bound.
  client_.SetPostTimeouts(5, 1);
  multipart.SetPostTimeouts(5, 1);
  std::string postResponse;
  std::string multipartResponse;
  int multipartResult = -1;
  std::thread other([&] {
    multipartResult = multipart.PostMultipart(Url("/hang"), {{"a", "1"}}, {}, multipartResponse);
  });
  EXPECT_EQ(client_.Post(Url("/hang"), "a=1", postResponse, "", 0), kHttpTimedOut);
  other.join();
  EXPECT_EQ(multipartResult, kHttpTimedOut);
  EXPECT_TRUE(postResponse.empty());
  EXPECT_TRUE(multipartResponse.empty());
}

int PlainPost(HttpClient& client, const std::string& url, std::string& response) {
  return client.Post(url, "a=1", response, "", 0);
}

int MultipartPost(HttpClient& client, const std::string& url, std::string& response) {
  return client.PostMultipart(url, {{"a", "1"}}, {}, response);
}

int PlainGet(HttpClient& client, const std::string& url, std::string& response) {
  // A 60-second time-out, so only the cancel check can end a GET to a hanging or trickling server.
  return client.Get(url, response, L"", "", 60);
}

// A kind of request: the two kinds of POST share their bounds; every kind takes the cancel check.
struct RequestKind {
  const char* name;
  int (*send)(HttpClient& client, const std::string& url, std::string& response);
};
const RequestKind kPostKinds[] = {{"post", PlainPost}, {"multipart", MultipartPost}};
const RequestKind kCancellableKinds[] = {{"post", PlainPost}, {"multipart", MultipartPost}, {"get", PlainGet}};

TEST_F(HttpClientTest, TheTotalLimitEndsAPostWhoseServerTrickles) {
  for (const RequestKind& kind : kPostKinds) {
    SCOPED_TRACE(kind.name);
    HttpClient client;
    // The trickle passes the stall check; only the total limit can end it.
    client.SetPostTimeouts(5, 1, std::chrono::milliseconds(1500));
    std::string response;
    EXPECT_EQ(kind.send(client, Url("/trickle"), response), kHttpTimedOut);
    EXPECT_FALSE(response.empty()) << "what trickled in is kept";
  }
}

TEST_F(HttpClientTest, TheCancelCheckEndsARequestPromptly) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {{"a silent server", "/hang"}, {"a trickling server", "/trickle"}};
  for (const RequestKind& kind : kCancellableKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + " to " + c.name);
      // Each case gets its own server and gate, so opening this gate leaves the fixture's server
      // untouched.
      auto gate = std::make_shared<kit::Gate>();
      kit::LocalHttpServer server;
      AddRoutes(server.server(), gate);
      server.Start();
      HttpClient client;
      client.SetPostTimeouts(5, 60);
      std::atomic<bool> cancelled{false};
      client.SetPostCancelCheck([&] { return cancelled.load(); });
      std::atomic<bool> returned{false};
      int result = -1;
      std::string response;
      std::thread posting([&] {
        result = kind.send(client, server.url(c.path), response);
        returned = true;
      });
      EXPECT_TRUE(kit::WaitUntil([&] { return gate->arrivals() > 0; }));
      // Once the handler has been reached, setting the flag makes the cancel check true. The
      // request must then return within five seconds with kHttpTimedOut.
      cancelled = true;
      // The check is asked about once a second while nothing moves.
      EXPECT_TRUE(kit::WaitUntil([&] { return returned.load(); }, std::chrono::seconds(5)));
      // The gate opens only after the request has returned, so the server's handler can finish and
      // Stop does not block.
      gate->Open();
      posting.join();
      EXPECT_EQ(result, kHttpTimedOut);
      server.Stop();
    }
  }
}

TEST_F(HttpClientTest, ARequestWhoseCancelCheckAlreadyHoldsSendsNothing) {
  for (const RequestKind& kind : kCancellableKinds) {
    SCOPED_TRACE(kind.name);
    HttpClient client;
    // A check that already holds ends each request before anything is sent. The result is
    // kHttpTimedOut, and the caller's text stays "old".
    client.SetPostCancelCheck([] { return true; });
    std::string response = "old";
    EXPECT_EQ(kind.send(client, Url("/form"), response), kHttpTimedOut);
    EXPECT_EQ(response, "old");
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, MultipartSendsFieldsAndFiles) {
  const std::string notes = world_.WriteFile("up/notes.txt", "line one\nline two\n");
  const std::string empty = world_.WriteFile("up/empty.bin", "");
  std::string response;
  EXPECT_EQ(client_.PostMultipart(Url("/upload"), {{"game_id", "12"}, {"desc", "中文 text"}},
                                  {{"log", notes}, {"dump", empty}}, response),
            kHttpOk);
  // The .txt file is sent as text/plain and the empty .bin file as application/octet-stream. The
  // extra line feed at the end is DescribeParts' own line end after the file's content.
  EXPECT_EQ(response,
            "desc|||中文 text\n"
            "dump|empty.bin|application/octet-stream|\n"
            "game_id|||12\n"
            "log|notes.txt|text/plain|line one\nline two\n\n");
}

TEST_F(HttpClientTest, MultipartWithAMissingFileSendsNothing) {
  std::string response;
  // A missing file fails the whole request before any byte is sent, so the server records nothing.
  EXPECT_EQ(client_.PostMultipart(Url("/upload"), {{"a", "1"}}, {{"log", world_.Path("absent.txt")}}, response),
            kHttpOtherFailure);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, ResetKeepsHeadersAndTakeResponseCopies) {
  client_.SetHeaders({{"X-Keep", "yes"}});
  std::string response;
  ASSERT_EQ(client_.Get(Url("/page"), response, L"", "c=1", -1), kHttpOk);
  std::string taken;
  EXPECT_TRUE(client_.TakeResponse(taken));
  EXPECT_EQ(taken, "hello");
  // Reset drops the held response and the cookie, but the headers set earlier stay for the next
  // request.
  client_.Reset();
  EXPECT_FALSE(client_.TakeResponse(taken));
  ASSERT_EQ(client_.Get(Url("/page"), response, L"", "", -1), kHttpOk);
  const kit::RecordedRequest second = server_.requests().back();
  EXPECT_EQ(second.headers.find("X-Keep")->second, "yes");
  EXPECT_EQ(second.headers.count("Cookie"), 0u);
}

TEST_F(HttpClientTest, PingUrlGivesLibcurlsResult) {
  EXPECT_EQ(PingUrl(Url("/page")), CURLE_OK);
  // PingUrl returns libcurl's own code rather than the client's result codes.
  EXPECT_EQ(PingUrl("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), CURLE_COULDNT_CONNECT);
}

// A server whose certificate a test CA issued; clients trust what the CA bundle setting names.
class HttpsClientTest : public testing::Test {
 protected:
  void SetUp() override {
    AddRoutes(server_.server(), gate_);
    server_.Start();
  }
  void TearDown() override {
    // The CA bundle is process-wide, so it is cleared so that later tests do not inherit the test
    // CA.
    SetHttpCaBundle(L"");
    gate_->Open();
    server_.Stop();
  }

  // Writes the PEM to ca.pem and makes it the only bundle clients trust.
  void Trust(const std::string& pem) { SetHttpCaBundle(Utf8ToWide(world_.WriteFile("ca.pem", pem))); }

  // The results of a GET, a POST and a multipart POST.
  std::vector<int> RequestAll(const std::string& url) {
    HttpClient client;
    std::string response;
    // GET, POST and multipart POST all go through the same client, so each must honor the CA
    // setting.
    return {client.Get(url + "/page", response, L"", "", 10), client.Post(url + "/form", "a=1", response, "", 0),
            client.PostMultipart(url + "/upload", {{"a", "1"}}, {}, response)};
  }

  kit::TempWorld world_;
  kit::TestCertificateAuthority authority_;
  // Declared after authority_ because it is issued by it, and server_ after it because the server
  // presents it.
  kit::TestCertificate certificate_{authority_};
  std::shared_ptr<kit::Gate> gate_ = std::make_shared<kit::Gate>();
  kit::LocalHttpServer server_{certificate_};
};

TEST_F(HttpsClientTest, TrustedChainIsAccepted) {
  Trust(authority_.pem());
  const std::string base = server_.url("");
  EXPECT_EQ(RequestAll(base), std::vector<int>(3, kHttpOk));
  EXPECT_EQ(PingUrl(base + "/page"), CURLE_OK);
}

TEST_F(HttpsClientTest, UntrustedOrMismatchedPeersAreRefused) {
  const std::vector<int> refused(3, kHttpOtherFailure);
  // With no bundle set, the system store decides, and it does not know the test CA.
  EXPECT_EQ(RequestAll(server_.url("")), refused) << "the system store does not know the test CA";

  kit::TestCertificateAuthority other;
  Trust(other.pem());
  EXPECT_EQ(RequestAll(server_.url("")), refused) << "a CA that did not issue the certificate";

  Trust(authority_.pem());
  EXPECT_EQ(RequestAll("https://localhost:" + std::to_string(server_.port())), refused)
      << "the certificate names 127.0.0.1, not localhost";
  // No refused connection reached a handler.
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace GAMELAUNCHER

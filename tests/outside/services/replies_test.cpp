// What a client gets from each answered reply: status, headers and body as scripted, the route's
// replies in turn, 404 where no route takes the request.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "raw_connection.h"

namespace {

using Json = nlohmann::json;
using services_test::ParseAnswer;
using services_test::RawAnswer;
using services_test::RawConnection;
using services_test::RawRequest;

// A request to send has only a method and a target, which may carry a query; it has no body or
// headers of its own.
struct Sent {
  std::string method;
  std::string path;
};

// expected[i] pairs with sent[i]. The body is checked only for statuses other than 404, and a
// header only when headerName is set.
struct Expected {
  int status;
  std::string body;
  std::string headerName = "";  // a header the answer must carry, when not empty
  std::string headerValue = "";
};

// A bare Request is built so that any method, PUT and DELETE included, goes out through one call.
httplib::Result Send(httplib::Client& client, const Sent& sent) {
  httplib::Request request;
  request.method = sent.method;
  request.path = sent.path;
  return client.send(request);
}

// Replies are used in order and the last one repeats, and each route keeps its own position. A
// path matches only itself whatever the query, while a prefix matches any path starting with it.
// The method must match, and the first route in script order that takes the request answers, even
// when a later route is exact.
TEST(ServicesReplies, AnsweredRepliesAreAsScripted) {
  struct Case {
    const char* name;
    std::string routes;
    std::vector<Sent> sent;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      {"status, headers and body",
       R"([{"method": "POST", "path": "/collect", "replies": [
             {"status": 201, "headers": {"Content-Type": "application/json", "X-Kind": "collect"},
              "body": "{\"code\":0}"}]}])",
       {{"POST", "/collect"}},
       {{201, R"({"code":0})", "X-Kind", "collect"}}},
      {"status 200 and an empty body by default",
       R"([{"method": "GET", "path": "/", "replies": [{}]}])",
       {{"GET", "/"}},
       {{200, ""}}},
      {"replies in turn, then the last one again",
       R"([{"method": "GET", "path": "/v", "replies": [{"body": "one"}, {"status": 503, "body": "two"}]}])",
       {{"GET", "/v"}, {"GET", "/v"}, {"GET", "/v"}},
       {{200, "one"}, {503, "two"}, {503, "two"}}},
      {"each route goes through its own replies",
       R"([{"method": "GET", "path": "/a", "replies": [{"body": "a1"}, {"body": "a2"}]},
           {"method": "GET", "path": "/b", "replies": [{"body": "b1"}, {"body": "b2"}]}])",
       {{"GET", "/a"}, {"GET", "/b"}, {"GET", "/a"}, {"GET", "/b"}},
       {{200, "a1"}, {200, "b1"}, {200, "a2"}, {200, "b2"}}},
      {"a path takes only itself, whatever the query",
       R"([{"method": "GET", "path": "/upload.php", "replies": [{"body": "ok"}]}])",
       {{"GET", "/upload.php?eid=login&q=1"}, {"GET", "/upload.php/more"}, {"GET", "/upload"}},
       {{200, "ok"}, {404, ""}, {404, ""}}},
      {"a prefix takes the paths it starts",
       R"([{"method": "GET", "prefix": "/api/", "replies": [{"body": "api"}]}])",
       {{"GET", "/api/oauth2/user-info?x=1"}, {"GET", "/api"}},
       {{200, "api"}, {404, ""}}},
      {"the method must match",
       R"([{"method": "POST", "path": "/collect", "replies": [{"body": "posted"}]}])",
       {{"GET", "/collect"}, {"PUT", "/collect"}, {"POST", "/collect"}},
       {{404, ""}, {404, ""}, {200, "posted"}}},
      {"the first route that takes the request answers",
       R"([{"method": "GET", "prefix": "/a", "replies": [{"body": "prefix"}]},
           {"method": "GET", "path": "/a/b", "replies": [{"body": "exact"}]}])",
       {{"GET", "/a/b"}},
       {{200, "prefix"}}},
      {"no routes at all", R"([])", {{"GET", "/"}, {"DELETE", "/x"}}, {{404, ""}, {404, ""}}},
  };
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new process for each case starts every route at its first reply.
    kit::ServicesProcess services(world.root(), R"({"routes": )" + c.routes + "}");
    httplib::Client client(services.url());
    for (size_t i = 0; i < c.sent.size(); ++i) {
      SCOPED_TRACE(c.sent[i].method + " " + c.sent[i].path);
      const httplib::Result result = Send(client, c.sent[i]);
      ASSERT_TRUE(result) << httplib::to_string(result.error());
      EXPECT_EQ(result->status, c.expected[i].status);
      // A 404 body is not scripted, so it is left unchecked.
      if (c.expected[i].status != 404) {
        EXPECT_EQ(result->body, c.expected[i].body);
      }
      if (!c.expected[i].headerName.empty()) {
        EXPECT_EQ(result->get_header_value(c.expected[i].headerName), c.expected[i].headerValue);
      }
    }
  }
}

// The time is taken around the whole Get, so it bounds the delay from below only.
TEST(ServicesReplies, ADelayedReplyComesNoSoonerThanItsDelay) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/late", "replies": [{"delayMs": 300, "body": "late"}]}]})");
  httplib::Client client(services.url());
  const auto start = std::chrono::steady_clock::now();
  const httplib::Result result = client.Get("/late");
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->body, "late");
  EXPECT_GE(waited, std::chrono::milliseconds(300));
}

// A reply held for another path's requests answers once they came, as a service whose answer
// comes only after its client went on to something else.
TEST(ServicesReplies, AHeldReplyAnswersOnceItsPathHadTheRequestsNamed) {
  // /late stays unanswered until /go has had two requests, counted whatever their query.
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/late", "replies": [{"heldUntil": {"path": "/go", "requests": 2}, "body": "late"}]},
      {"method": "GET", "path": "/go", "replies": [{"body": "go"}]}]})");
  // The held request goes over a raw connection so the test can see whether any bytes came and how
  // the connection ended. This leaves the httplib client free for the /go requests.
  RawConnection held(services.port());
  held.Send(RawRequest("GET", "/late", {"Connection: close"}));
  // This makes sure /late has reached the server before any /go request is sent.
  ASSERT_TRUE(kit::WaitUntil([&] { return services.requests().size() == 1; }));
  httplib::Client client(services.url());
  const httplib::Result first = client.Get("/go?n=1");
  ASSERT_TRUE(first) << httplib::to_string(first.error());
  EXPECT_EQ(first->body, "go");
  // One of the two (the query does not matter): still held.
  const RawConnection::Received early = held.ReadToEnd(std::chrono::milliseconds(300));
  EXPECT_EQ(ToString(early.end), ToString(RawConnection::End::TimedOut));
  EXPECT_EQ(early.bytes, "");

  ASSERT_TRUE(client.Get("/go"));
  // After the second /go the held answer must come. With "Connection: close" the server then
  // closes, so ReadToEnd ends as Closed.
  const RawConnection::Received received = held.ReadToEnd(std::chrono::seconds(20));
  EXPECT_EQ(ToString(received.end), ToString(RawConnection::End::Closed));
  const RawAnswer answer = ParseAnswer(received.bytes);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "late");
}

// A client that accepts compressed replies still gets the scripted bytes: the launcher's clients
// ask for gzip, and tests of them check what they make of exactly the scripted reply.
TEST(ServicesReplies, RepliesAreNotCompressedForClientsThatAcceptIt) {
  kit::TempWorld world;
  const std::string body = R"({"code":0,"text":")" + std::string(300, 'x') + R"("})";
  const Json reply = {{"headers", {{"Content-Type", "application/json"}}}, {"body", body}};
  const Json route = {{"method", "GET"}, {"path", "/"}, {"replies", Json::array({reply})}};
  kit::ServicesProcess services(world.root(), Json{{"routes", Json::array({route})}}.dump());
  httplib::Client client(services.url());
  // Decompression is off, so any Content-Encoding and compressed bytes would show exactly as they
  // came. The checks expect no such header and a body equal to the scripted one.
  client.set_decompress(false);
  const httplib::Result result = client.Get("/", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(result->body, body);
}

}  // namespace

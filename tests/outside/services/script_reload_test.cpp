// The script file is read again when it changes; one that cannot be used leaves the one in force.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace {

// One GET /v route whose two replies are given in turn, first then second. The texts are pasted
// into the JSON as they are, so they must not contain a quote or a backslash.
std::string Answering(const std::string& first, const std::string& second) {
  return R"({"routes": [{"method": "GET", "path": "/v", "replies": [{"body": ")" + first + R"("}, {"body": ")" +
         second + R"("}]}]})";
}

// Returns the body, or the error name in parentheses, so a failed request shows up in the mismatch
// message and does not end the test.
std::string Get(httplib::Client& client) {
  const httplib::Result result = client.Get("/v");
  return result ? result->body : "(" + httplib::to_string(result.error()) + ")";
}

// After a new script, the replies start over from its first one, even though the old script's
// first reply was already used.
TEST(ServicesScript, AChangedScriptAnswersTheNextRequestFromItsFirstReply) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), Answering("a1", "a2"));
  httplib::Client client(services.url());
  EXPECT_EQ(Get(client), "a1");
  // The next request follows with no wait, so the new script must be in force by the time
  // SetScript returns.
  services.SetScript(Answering("b1", "b2"));
  EXPECT_EQ(Get(client), "b1");
  EXPECT_EQ(Get(client), "b2");
  // Written again with the same text, it is a new script too.
  services.SetScript(Answering("b1", "b2"));
  EXPECT_EQ(Get(client), "b1");
}

TEST(ServicesScript, AScriptThatCannotBeUsedLeavesTheOneInForce) {
  // A valid route around a single reply given as JSON text, so each case breaks only that reply.
  const auto withReply = [](const std::string& reply) {
    return R"({"routes": [{"method": "GET", "path": "/v", "replies": [)" + reply + "]}]}";
  };
  // The routes list with one route given as text, so each case breaks only that route.
  const auto withRoute = [](const std::string& route) { return R"({"routes": [)" + route + "]}"; };
  struct Case {
    const char* name;
    std::string script;
  };
  // Each bad reply carries the body "broken", so a script taken by mistake would show up as
  // "broken" instead of "before". "cut short" is the first 40 characters of a valid script.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"not JSON", "{routes: []"},
      {"cut short", Answering("x", "y").substr(0, 40)},
      {"a list", "[]"},
      {"routes not a list", R"({"routes": {}})"},
      {"a member the script does not know", R"({"routes": [], "extra": 1})"},
      {"a route without a method", withRoute(R"({"path": "/v", "replies": [{}]})")},
      {"a route with both path and prefix",
       withRoute(R"({"method": "GET", "path": "/v", "prefix": "/", "replies": [{}]})")},
      {"a route with neither path nor prefix", withRoute(R"({"method": "GET", "replies": [{}]})")},
      {"a path without its slash", withRoute(R"({"method": "GET", "path": "v", "replies": [{}]})")},
      {"a route without replies", withRoute(R"({"method": "GET", "path": "/v", "replies": []})")},
      {"a misspelt member", withReply(R"({"delay": 100, "body": "broken"})")},
      {"an unknown action", withReply(R"({"action": "hang", "body": "broken"})")},
      {"a status past 599", withReply(R"({"status": 600, "body": "broken"})")},
      {"a status as text", withReply(R"({"status": "200", "body": "broken"})")},
      {"a fractional delay", withReply(R"({"delayMs": 1.5, "body": "broken"})")},
      {"a negative delay", withReply(R"({"delayMs": -1, "body": "broken"})")},
      {"a hold without a path", withReply(R"({"heldUntil": {"requests": 2}, "body": "broken"})")},
      {"a hold for a path without its slash", withReply(R"({"heldUntil": {"path": "go"}, "body": "broken"})")},
      {"a hold for no request", withReply(R"({"heldUntil": {"path": "/go", "requests": 0}, "body": "broken"})")},
      {"a hold with a misspelt member", withReply(R"({"heldUntil": {"path": "/go", "count": 2}, "body": "broken"})")},
      {"a body that is not text", withReply(R"({"body": 5})")},
      {"a header that is not text", withReply(R"({"headers": {"X-A": 1}, "body": "broken"})")},
      {"a header with a line break", withReply(R"({"headers": {"X-A": "a\r\nX-B: b"}, "body": "broken"})")},
      {"a header name with a colon", withReply(R"({"headers": {"X-A:": "a"}, "body": "broken"})")},
  };
  kit::TempWorld world;
  // Each case sets its own "before" script below, so no case depends on what the previous case
  // left.
  kit::ServicesProcess services(world.root(), Answering("good", "good"));
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.SetScript(Answering("before", "before"));
    // Confirms the kept script is in force before the bad one is written.
    EXPECT_EQ(Get(client), "before");
    services.SetScript(c.script);
    // Both replies of the kept script are "before", so these two requests cover its first and
    // second replies. A script taken by mistake would answer "broken" to either.
    EXPECT_EQ(Get(client), "before");
    EXPECT_EQ(Get(client), "before");
    // A usable script after it is read as always.
    services.SetScript(Answering("after", "after"));
    EXPECT_EQ(Get(client), "after");
  }
}

}  // namespace

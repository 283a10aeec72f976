// Routes that require query parameters: tried in the script's order, each taking only requests
// whose query has every parameter it names with that value.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "raw_connection.h"

namespace {

using services_test::ParseAnswer;
using services_test::RawConnection;
using services_test::RawRequest;

// A version service that answers by interior_version, and by game for one version.
const char* const kVersions = R"(
    {"method": "GET", "path": "/client/update", "query": {"interior_version": "3"}, "replies": [{"body": "v3"}]},
    {"method": "GET", "path": "/client/update", "query": {"interior_version": "4", "game_id": "7"},
     "replies": [{"body": "v4 of game 7"}]},
    {"method": "GET", "path": "/client/update", "query": {"name": "a b&c"}, "replies": [{"body": "decoded"}]},
    {"method": "GET", "path": "/client/update", "query": {"empty": ""}, "replies": [{"body": "empty value"}]},
    {"method": "GET", "path": "/client/update", "replies": [{"body": "any"}]})";

// A route with a query takes a request only when every parameter it names is present with exactly
// that value; other parameters of the request are ignored. When no query route fits, the last
// route, which has no query, answers "any".
TEST(ServicesQuery, TheFirstRouteWhoseParametersTheRequestHasAnswers) {
  struct Sent {
    std::string target;  // sent as it is
    std::string body;    // of the route that answers; empty: none does (404)
  };
  struct Case {
    const char* name;
    std::string routes;
    std::vector<Sent> sent;
  };
  // "interior_version=33" and an empty value fall through to "any" because the value must be
  // equal, not a prefix. Unencoded, "a+b&c" splits into name "a b" and a separate parameter c, so
  // it does not match. "empty" with no "=" still counts as an empty value.
  const std::vector<Case> cases = {
      {"one parameter",
       kVersions,
       {{"/client/update?interior_version=3", "v3"},
        {"/client/update?game_id=7&interior_version=3&v=1234", "v3"},
        {"/client/update?interior_version=33", "any"},
        {"/client/update?interior_version=", "any"},
        {"/client/update", "any"}}},
      {"every parameter the route names",
       kVersions,
       {{"/client/update?interior_version=4&game_id=7", "v4 of game 7"},
        {"/client/update?op_id=2&game_id=7&v=9&interior_version=4", "v4 of game 7"},
        {"/client/update?interior_version=4", "any"},
        {"/client/update?interior_version=4&game_id=8", "any"}}},
      {"names and values compared decoded",
       kVersions,
       {{"/client/update?interior_version=%33", "v3"},
        {"/client/update?%69nterior_version=3", "v3"},
        {"/client/update?name=a+b%26c", "decoded"},
        {"/client/update?name=a%20b%26c", "decoded"},
        {"/client/update?name=a+b&c", "any"}}},
      {"an empty value",
       kVersions,
       {{"/client/update?empty=", "empty value"}, {"/client/update?empty", "empty value"}}},
      {"a name sent twice matches by either value",
       kVersions,
       {{"/client/update?interior_version=5&interior_version=3", "v3"}}},
      {"a route without a query before them takes everything",
       R"({"method": "GET", "path": "/client/update", "replies": [{"body": "first"}]},)" + std::string(kVersions),
       {{"/client/update?interior_version=3", "first"}}},
      {"no route left for a query",
       R"({"method": "GET", "path": "/v", "query": {"interior_version": "3"}, "replies": [{"body": "v3"}]})",
       {{"/v?interior_version=4", ""}, {"/v?interior_version=3", "v3"}}},
  };
  // One TempWorld serves every case, but each case starts its own services process with its own
  // routes.
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ServicesProcess services(world.root(), R"({"routes": [)" + c.routes + "]}");
    for (const Sent& sent : c.sent) {
      SCOPED_TRACE(sent.target);
      // A fresh raw connection with "Connection: close" is opened for each request, so ReadToEnd
      // reads until the server closes. The target goes out exactly as written, so encoded names
      // and values reach the server undecoded.
      RawConnection connection(services.port());
      connection.Send(RawRequest("GET", sent.target, {"Connection: close"}));
      const services_test::RawAnswer answer = ParseAnswer(connection.ReadToEnd(std::chrono::seconds(10)).bytes);
      // An empty expected body means no route takes the request, and then only the 404 status is
      // checked.
      EXPECT_EQ(answer.status, sent.body.empty() ? 404 : 200);
      if (!sent.body.empty()) {
        EXPECT_EQ(answer.body, sent.body);
      }
    }
  }
}

// A request that a route with a query does not take leaves that route's replies where they were.
TEST(ServicesQuery, ARouteGoesOnInItsRepliesOnlyForRequestsItTakes) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/v", "query": {"interior_version": "3"},
       "replies": [{"status": 503, "body": "busy"}, {"body": "v3"}]},
      {"method": "GET", "path": "/v", "replies": [{"body": "other"}]}]})");
  httplib::Client client(services.url());
  // For interior_version=3 the first route answers 503 and then v3. Requests with
  // interior_version=4 go to "other" without advancing it, so its reply is still "busy" on the
  // second request and "v3" on the fourth.
  const std::vector<std::pair<std::string, std::string>> expected = {{"/v?interior_version=4", "other"},
                                                                     {"/v?interior_version=3", "busy"},
                                                                     {"/v?interior_version=4", "other"},
                                                                     {"/v?interior_version=3", "v3"}};
  for (const auto& [target, body] : expected) {
    SCOPED_TRACE(target);
    const httplib::Result result = client.Get(target.c_str());
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, body);
  }
}

}  // namespace

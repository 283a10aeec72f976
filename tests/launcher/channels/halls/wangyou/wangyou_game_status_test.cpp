// What the page's enter button leads to, from the update service's answer, and the page's own
// requests through the launcher against the services stand-in.
#include "channels/shared/page_login/page_relay.h"
#include "channels/shared/page_login/page_update_status.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

// With no branch id the query names the game and the operator, as game_id=77&op_id=3501. Once
// branchId is set, branch_id=7 takes the place of both. In either form interior_version (12) and v
// (1700000000) follow in that order.
TEST(WangYouGameStatus, TheQueryNamesTheBranchOrTheGameAndOperator) {
  GameConfig config;
  config.updateQueryUrl = "http://u.test/client/update";
  config.gameId = "77";
  config.opId = "3501";
  EXPECT_EQ(PageStatusQueryUrl(config, 12, 1700000000),
            "http://u.test/client/update?game_id=77&op_id=3501&interior_version=12&v=1700000000");
  config.branchId = "7";
  EXPECT_EQ(PageStatusQueryUrl(config, 12, 1700000000),
            "http://u.test/client/update?branch_id=7&interior_version=12&v=1700000000");
  // The answer to the page is the status as a one-member JSON object, ended by a newline.
  EXPECT_EQ(MakeStatusReply(kPageUpdateGame), "{\"status\":\"update_game\"}\n");
}

// Only code 0 with object data can lead to an update. Any other code, data that is no object, a
// body that is no JSON, or a failed connection enters the game. A version that is no integer, lies
// past 64 bits or is the largest unsigned value counts as 0, which differs from the local 12, so
// it asks for an update. The text "12abc" is taken as 12, so with no increment files the game is
// entered.
TEST(WangYouGameStatus, TheServicesAnswerChoosesUpdateOrEnter) {
  struct Case {
    const char* name;
    int result;
    std::string response;
    std::string status;
  } cases[] = {
      {"same version, no files", kHttpOk, R"({"code":0,"data":{"interior_version":"12abc","increment_files":[]}})",
       kPageIntoGame},
      {"same version, a file", kHttpOk, R"({"code":0,"data":{"interior_version":12,"increment_files":["a"]}})",
       kPageUpdateGame},
      {"another version", kHttpOk, R"({"code":0,"data":{"interior_version":13}})", kPageUpdateGame},
      {"a version that is no number", kHttpOk, R"({"code":0,"data":{"interior_version":true}})", kPageUpdateGame},
      {"a version beyond 64 bits counts as 0", kHttpOk, R"({"code":0,"data":{"interior_version":1e19}})",
       kPageUpdateGame},
      {"the largest unsigned version counts as 0", kHttpOk,
       R"({"code":0,"data":{"interior_version":18446744073709551615}})", kPageUpdateGame},
      {"code 1", kHttpOk, R"({"code":1,"data":{"interior_version":13}})", kPageIntoGame},
      {"a code beyond 64 bits", kHttpOk, R"({"code":1e19,"data":{"interior_version":12}})", kPageIntoGame},
      {"data that is no object", kHttpOk, R"({"code":0,"data":"12"})", kPageIntoGame},
      {"no JSON", kHttpOk, "<html>", kPageIntoGame},
      {"no connection", kHttpConnectFailed, "", kPageIntoGame},
  };
  // The third argument, 12, is the local interior version every case is compared against.
  for (const Case& c : cases) EXPECT_EQ(PageStatusOf(c.result, c.response, 12), c.status) << c.name;
}

// What the page gets whenever the relay cannot bring back a body: status 1, an empty data array
// and the desc text.
constexpr char kRelayNetError[] = "{\"status\":1,\"data\":[],\"desc\":\"net error!\"}";

TEST(WangYouPageRelay, FetchesWebAddressesOnlyWithinItsSizeBound) {
  kit::TempWorld world;
  const nlohmann::json routes = nlohmann::json::array({
      {{"method", "GET"}, {"path", "/page"}, {"replies", {{{"body", "page body"}}}}},
      {{"method", "POST"}, {"path", "/page"}, {"replies", {{{"body", "posted"}}}}},
      {{"method", "GET"}, {"path", "/huge"}, {"replies", {{{"body", std::string(1024, 'x')}, {"repeatBody", 8192}}}}},
  });
  kit::ServicesProcess services(world.root(), nlohmann::json{{"routes", routes}}.dump());
  world.WriteFile("secret.txt", "local secret");
  struct Case {
    const char* name;
    std::string data;
    std::string reply;
  } cases[] = {
      {"GET with a parameter", R"({"url":")" + services.url("/page") + R"(","param":"a=1"})", "page body"},
      {"POST", R"({"url":")" + services.url("/page") + R"(","param":"a=1","method":"POST"})", "posted"},
      {"post in small letters is a GET", R"({"url":")" + services.url("/page") + R"(","method":"post"})", "page body"},
      {"a local file", R"({"url":"file://)" + world.Path("secret.txt") + R"("})", kRelayNetError},
      {"no JSON", "nothing", kRelayNetError},
      {"a body past the bound", R"({"url":")" + services.url("/huge") + R"("})", kRelayNetError},
  };
  // The flag stays false through every case here, and each relay still runs to its answer.
  const std::atomic<bool> running{false};
  for (const Case& c : cases) {
    EXPECT_EQ(RunPageRelay(ReadPageRelayRequest(c.data), L"[wangyou hall]", running), c.reply) << c.name;
  }
  // The parameter of a GET reaches the service as the query string a=1; at least one recorded
  // request must carry it.
  bool sawParam = false;
  for (const kit::ServicesRequest& request : services.requests()) sawParam = sawParam || request.query == "a=1";
  EXPECT_TRUE(sawParam);
}

// A server that takes the request and never answers: the relay gives up within its bound, GET and
// POST alike, and the page gets the network error instead of a worker waiting forever.
TEST(WangYouPageRelay, AStalledServerEndsWithinTheTimeBound) {
  kit::TempWorld world;
  const nlohmann::json routes = nlohmann::json::array({
      {{"method", "GET"}, {"path", "/stalled"}, {"replies", {{{"action", "stall"}}}}},
      {{"method", "POST"}, {"path", "/stalled"}, {"replies", {{{"action", "stall"}}}}},
  });
  kit::ServicesProcess services(world.root(), nlohmann::json{{"routes", routes}}.dump());
  // A one-second bound keeps the test short against a route that never answers.
  const PageRelayLimits shortBound{std::chrono::seconds(1)};
  const std::atomic<bool> running{false};
  for (const char* method : {"GET", "POST"}) {
    const std::string data = nlohmann::json{{"url", services.url("/stalled")}, {"method", method}}.dump();
    EXPECT_EQ(RunPageRelay(ReadPageRelayRequest(data), L"[test]", running, shortBound), kRelayNetError) << method;
  }
  // Both requests reached the service, so the error comes from the time bound and not from a
  // refused connection.
  EXPECT_EQ(services.requests().size(), 2u);
}

}  // namespace
}  // namespace GAMELAUNCHER

// The GuangFan code exchange against the services stand-in as a real process: what each answer
// stores for the game, the request's encoded values, its bound, and what the log may show.
#include "channels/halls/guangfan/guangfan_code_exchange.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using Json = nlohmann::json;

constexpr char kExchangeToken[] = "GFTOKEN-91c2";
constexpr char kExchangeAccount[] = "gf_player_17";

// Beside the account, the login data carries level and sign, so the tests check that the whole
// object is stored and not only the account.
const Json kLoginData = {{"loginResultJson", {{"logininfo", {{"account", kExchangeAccount}, {"level", 3}}}}},
                         {"sign", "abc"}};

// Each route answers exactly one code. The "unknown" code matches no route.
Json ExchangeRoute(const std::string& code, const Json& reply) {
  return {{"method", "GET"}, {"path", "/micro-login"}, {"query", {{"code", code}}}, {"replies", Json::array({reply})}};
}

Json Answer(const Json& body) { return {{"body", body.dump()}}; }

Json LoginDataAnswer(const Json& loginData) {
  // A success answer with a numeric code 0 and the token, which varies only the login data to test
  // the account path.
  return Answer({{"code", 0}, {"data", {{"token", kExchangeToken}, {"login_data", loginData}}}});
}

// Dropping the log's zero bytes leaves ASCII text that can be searched with find.
std::string ExchangeLogText(const std::string& path) {
  std::string narrow;
  for (char c : kit::ReadFile(path)) {
    if (c != '\0') narrow += c;
  }
  return narrow;
}

class GuangFanCodeExchangeTest : public testing::Test {
 protected:
  GuangFanCodeExchangeTest() {
    // The log is pointed at the test's file before any exchange, so each exchange's lines land
    // where ExchangeLogText reads them.
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    Json noAccount = kLoginData;
    noAccount["loginResultJson"]["logininfo"].erase("account");
    const Json routes = Json::array({
        ExchangeRoute("ok", Answer({{"code", 0}, {"data", {{"token", kExchangeToken}, {"login_data", kLoginData}}}})),
        ExchangeRoute("noaccount",
                      Answer({{"code", 0}, {"data", {{"token", kExchangeToken}, {"login_data", noAccount}}}})),
        ExchangeRoute("textcode", Answer({{"code", "0"}, {"data", {{"login_data", kLoginData}}}})),
        ExchangeRoute("hugecode", Answer({{"code", 1e19}, {"data", {{"login_data", kLoginData}}}})),
        ExchangeRoute("resulttext", LoginDataAnswer({{"loginResultJson", "{\"logininfo\":{}}"}})),
        ExchangeRoute("resultarray", LoginDataAnswer({{"loginResultJson", Json::array({1})}})),
        ExchangeRoute("resultnumber", LoginDataAnswer({{"loginResultJson", 7}})),
        ExchangeRoute("infotext", LoginDataAnswer({{"loginResultJson", {{"logininfo", "gf"}}}})),
        ExchangeRoute("accountnumber", LoginDataAnswer({{"loginResultJson", {{"logininfo", {{"account", 17}}}}}})),
        ExchangeRoute("page", Answer({{"code", 211155}, {"data", "https://gf.example/verify"}})),
        ExchangeRoute("emptypage", Answer({{"code", 211155}, {"data", ""}})),
        ExchangeRoute("pageobject", Answer({{"code", 211155}, {"data", {{"url", "https://gf.example/"}}}})),
        ExchangeRoute("other", Answer({{"code", 7}, {"data", {{"login_data", kLoginData}}}})),
        ExchangeRoute("notjson", {{"body", "<html>busy</html>"}}),
        ExchangeRoute("reset", {{"action", "reset"}}),
        ExchangeRoute("stall", {{"action", "stall"}}),
        ExchangeRoute("a b&c=d+e", Answer({{"code", 0}, {"data", {{"login_data", kLoginData}}}})),
    });
    services = std::make_unique<kit::ServicesProcess>(world.root(), Json{{"routes", routes}}.dump());
    config.mainDomain = services->url("/");
    config.opId = "3361";
    config.gameId = "408";
    // The space in the server id and the code's special characters are what the encoding test
    // expects as %20, %26, %3D and %2B.
    config.rvnServerId = "s 7";
  }
  // Paired with the constructor's InitLog, this time with no path.
  ~GuangFanCodeExchangeTest() override { InitLog(true, false, nullptr); }

  kit::TempWorld world;
  // world is declared first because logPath is built from it.
  const std::string logPath = world.Path("launcher.log");
  std::unique_ptr<kit::ServicesProcess> services;
  GameConfig config;
};

TEST_F(GuangFanCodeExchangeTest, EachAnswerStoresWhatItHolds) {
  Json noAccount = kLoginData;
  noAccount["loginResultJson"]["logininfo"].erase("account");
  // result is 0 on success and 211155 when a page is named; every other failure is 1. For 211155 a
  // text data is the page, even when empty, while an object data fails with 1 and no page.
  struct Case {
    const char* code;
    int result;
    const char* page;
    const char* token;
    Json loginData;  // null: none stored
    const char* account;
  } cases[] = {
      {"ok", 0, "", kExchangeToken, kLoginData, kExchangeAccount},
      // Token and login data stay stored, but without an account there is no login.
      {"noaccount", 1, "", kExchangeToken, noAccount, ""},
      {"textcode", 1, "", "", Json(), ""},
      {"hugecode", 1, "", "", Json(), ""},
      // Anything but a text account at the end of the chain is a failed exchange.
      {"resulttext", 1, "", kExchangeToken, {{"loginResultJson", "{\"logininfo\":{}}"}}, ""},
      {"resultarray", 1, "", kExchangeToken, {{"loginResultJson", Json::array({1})}}, ""},
      {"resultnumber", 1, "", kExchangeToken, {{"loginResultJson", 7}}, ""},
      {"infotext", 1, "", kExchangeToken, {{"loginResultJson", {{"logininfo", "gf"}}}}, ""},
      {"accountnumber", 1, "", kExchangeToken, {{"loginResultJson", {{"logininfo", {{"account", 17}}}}}}, ""},
      {"page", 211155, "https://gf.example/verify", "", Json(), ""},
      {"emptypage", 211155, "", "", Json(), ""},
      {"pageobject", 1, "", "", Json(), ""},
      {"other", 1, "", "", Json(), ""},
      {"notjson", 1, "", "", Json(), ""},
      {"reset", 1, "", "", Json(), ""},
      {"unknown", 1, "", "", Json(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The three stores are emptied before each case, so a value a case shows can only have come
    // from its own exchange.
    config.brandSdkToken.Set("");
    config.loginData.Set("");
    config.loginResult.Set("");
    std::string page;
    EXPECT_EQ(ExchangeGuangFanCode(config, c.code, page), c.result);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(config.brandSdkToken.Get(), c.token);
    EXPECT_EQ(config.loginResult.Get(), c.account);
    const std::string stored = config.loginData.Get();
    if (c.loginData.is_null()) {
      EXPECT_EQ(stored, "");
    } else {
      // Parsing with exceptions off turns broken text into a discarded value that matches no case.
      // Comparing as JSON ignores key order, and the check for spaces then requires the compact
      // serialization.
      EXPECT_EQ(Json::parse(stored, nullptr, false), c.loginData) << stored;
      EXPECT_EQ(stored.find(' '), std::string::npos) << "not compact: " << stored;
    }
  }
}

TEST_F(GuangFanCodeExchangeTest, TheRequestCarriesEveryValueEncoded) {
  std::string page;
  // The code "a b&c=d+e" must arrive as a%20b%26c%3Dd%2Be. The values come in the order op_id,
  // game_id, server_id, code, and only one request may be made.
  EXPECT_EQ(ExchangeGuangFanCode(config, "a b&c=d+e", page), 0);
  const std::vector<kit::ServicesRequest> requests = services->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/micro-login");
  EXPECT_EQ(requests[0].query, "op_id=3361&game_id=408&server_id=s%207&code=a%20b%26c%3Dd%2Be");
}

TEST_F(GuangFanCodeExchangeTest, AServerThatNeverAnswersFailsTheExchangeAtItsBound) {
  std::string page;
  // The fourth argument bounds the wait. The stall route never replies, so the exchange gives up
  // and fails with 1.
  EXPECT_EQ(ExchangeGuangFanCode(config, "stall", page, 1), 1);
}

TEST_F(GuangFanCodeExchangeTest, AFailedAnswerIsLoggedWithoutItsSecrets) {
  std::string page;
  // The noaccount answer fails after its token has been stored. The log still records the answer
  // line, but the token text GFTOKEN-91c2 must not appear in it.
  EXPECT_EQ(ExchangeGuangFanCode(config, "noaccount", page), 1);
  const std::string log = ExchangeLogText(logPath);
  EXPECT_NE(log.find("[game hall] from web login ret data("), std::string::npos) << log;
  EXPECT_EQ(log.find(kExchangeToken), std::string::npos) << log;
}

}  // namespace
}  // namespace GAMELAUNCHER

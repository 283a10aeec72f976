// What the identity and game services make of each reply, and what they send, against the
// services stand-in over HTTPS.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../base/nested_json.h"
#include "awaited.h"
#include "kit/wait.h"
#include "sdk/core/payment/plsdk_payment_manager.h"
#include "sdk/core/services/plsdk_game_service_manager.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;

// Builds a one-route array for SdkServicesWorld. The route matches the path exactly, or by its
// start when prefix is true, and gives a single reply. For example, Route("POST", "/api/", 404,
// "{}", true) dumps as
// [{"method":"POST","prefix":"/api/","replies":[{"body":"{}","status":404}]}].
std::string Route(const std::string& method, const std::string& pathOrPrefix, int status, const std::string& body,
                  bool prefix = false) {
  return Json::array({{{"method", method},
                       {prefix ? "prefix" : "path", pathOrPrefix},
                       {"replies", {{{"status", status}, {"body", body}}}}}})
      .dump();
}

// The user info request's answer; nothing when none came in time.
std::optional<PLSDKResult<PLSDKUserInfo>> AwaitUserInfo() {
  // The callback writes into this local. wait() blocks until it is set or the time runs out.
  Awaited<PLSDKResult<PLSDKUserInfo>> info;
  PLSDKIdServiceManager::getInstance()->getUserBasicInfo(
      [&](const PLSDKResult<PLSDKUserInfo>& result) { info.set(result); });
  return info.wait();
}

// The game login's answer; nothing when none came in time.
std::optional<PLSDKResult<PLSDKGameInfo>> AwaitGameLogin(const std::string& appKey) {
  Awaited<PLSDKResult<PLSDKGameInfo>> played;
  PLSDKGameManager::getInstance().loginGame(appKey,
                                            [&](const PLSDKResult<PLSDKGameInfo>& result) { played.set(result); });
  return played.wait();
}

// Both parameterised suites share this case type. A failure is matched by its prefix, because a
// parse error carries the parser's detail after it.
struct ReplyCase {
  const char* name;
  int status;
  std::string body;
  bool success;
  std::string expected;  // the token or account id on success, else the error (a prefix for parse errors)
};

// gtest calls this to describe a parameter, so a failure names the case instead of dumping its
// fields.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class TokenReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TokenReplyTest, ExchangeResultFollowsTheReply) {
  const ReplyCase& c = GetParam();
  SdkServicesWorld world(Route("POST", "/api/oauth2/token", c.status, c.body));
  world.InitSdk();
  Awaited<PLSDKResult<PLSDKUserInfo>> exchanged;
  PLSDKIdServiceManager::getInstance()->exchangeAuthCode(
      kTestCode, "n0nce", [&](const PLSDKResult<PLSDKUserInfo>& result) { exchanged.set(result); });
  // An empty optional means no callback came in time. The assertion stops the test before it
  // dereferences the result.
  const auto result = exchanged.wait();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->success, c.success) << result->error;
  if (c.success) {
    EXPECT_EQ(result->data.accessToken, c.expected);
  } else {
    // rfind with position 0 returns 0 only when the error starts with the expected text.
    EXPECT_EQ(result->error.rfind(c.expected, 0), 0u) << result->error;
    EXPECT_EQ(result->data.accessToken, "");
  }
  // Exactly one request must reach the token route. It carries the code and nonce in a JSON body
  // and the configured app key in an appKey header.
  const auto requests = world.services().requests();
  ASSERT_EQ(requests.size(), 1u);
  const Json sent = Json::parse(requests[0].body);
  EXPECT_EQ(sent["code"], kTestCode);
  EXPECT_EQ(sent["nonce"], "n0nce");
  EXPECT_EQ(requests[0].header("appKey"), kTestAppKey);
}

// The cases show the rules. Only 200 succeeds, so 201 is an error even with a token. A 200 reply
// with "error" uses its "message", or a generic format error when there is none. Any other status
// uses "message" when present, else "HTTP Error: <status>". A body that is not JSON gives a parse
// error. A token holding CR, LF or NUL is refused, and nesting deeper than 128 levels is refused.
// The final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Identity, TokenReplyTest,
    ::testing::Values(
        ReplyCase{"Token", 200, R"({"access_token":"abc"})", true, "abc"},
        ReplyCase{"ExpiredCode", 200, R"({"error":"invalid_grant","message":"Code expired"})", false, "Code expired"},
        ReplyCase{"ErrorWithoutMessage", 200, R"({"error":"invalid_grant"})", false,
                  "Invalid response format from ID service."},
        ReplyCase{"BadRequestMessage", 400, R"({"message":"Bad code"})", false, "Bad code"},
        ReplyCase{"BadRequestBare", 400, R"({})", false, "HTTP Error: 400"},
        ReplyCase{"CreatedIsAnError", 201, R"({"access_token":"abc"})", false, "HTTP Error: 201"},
        ReplyCase{"BadGatewayHtml", 502, "<html><body>Bad Gateway</body></html>", false, "JSON parse error: "},
        ReplyCase{"TokenWithHeaderLines", 200, R"({"access_token":"tok\r\nX-Injected: yes"})", false,
                  "Invalid access token from ID service."},
        ReplyCase{"TokenWithLineFeed", 200, R"({"access_token":"tok\nX-Injected: yes"})", false,
                  "Invalid access token from ID service."},
        ReplyCase{"TokenWithNul", 200, R"({"access_token":"tok\u0000x"})", false,
                  "Invalid access token from ID service."},
        ReplyCase{"NestedPastTheLimit", 200, "{\"access_token\":\"abc\",\"x\":" + NestedJsonArrays(100000) + "}", false,
                  "JSON parse error: JSON nested deeper than 128 levels"}),
    [](const ::testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

// A 401 reply fails with the service's own message, while the request still carried the session's
// token as a bearer.
TEST(UserInfoReply, UnauthorizedFailsAndThePaymentPageStillCarriesTheSessionsToken) {
  SdkServicesWorld world(Route("GET", "/api/oauth2/user-info", 401, R"({"message":"Token revoked"})"));
  world.RecordOpenedUrls();
  world.InitSdk();
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  const auto result = AwaitUserInfo();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->success);
  EXPECT_EQ(result->error, "Token revoked");
  const auto requests = world.services().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Authorization"), std::string("Bearer ") + kTestToken);

  // The record has no token after the failed request; the page gets the session's.
  PLSDKPaymentManager::getInstance().initiatePayment("s1", "c1");
  // The URL is polled because it may be opened after initiatePayment returns.
  ASSERT_TRUE(kit::WaitUntil([&] { return !world.openedUrls().empty(); }));
  EXPECT_NE(world.openedUrls()[0].find(std::string("&access_token=") + kTestToken + "&"), std::string::npos)
      << world.openedUrls()[0];
}

// A numeric user_id of 12345 becomes the text "12345". The reply has no access_token, so the
// result takes the session's token.
TEST(UserInfoReply, NumericUserIdAsTextAndTheSessionsTokenWhenTheReplyHasNone) {
  SdkServicesWorld world(Route("GET", "/api/oauth2/user-info", 200, R"({"user_id":12345})"));
  world.InitSdk();
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  const auto result = AwaitUserInfo();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->success);
  EXPECT_EQ(result->data.userID, "12345");
  EXPECT_EQ(result->data.accessToken, kTestToken);
  const auto requests = world.services().requests();
  ASSERT_EQ(requests.size(), 1u);
  // The default body as the query, keys in byte order.
  const std::string& query = requests[0].query;
  // The query starts with appsflyer_id, and device_name comes before device_os. This is the same
  // byte order of keys that buildQueryString produces.
  EXPECT_EQ(query.rfind("appsflyer_id=", 0), 0u) << query;
  EXPECT_LT(query.find("&device_name="), query.find("&device_os=Windows&"));
  EXPECT_NE(query.find("&sdk_version=1.0.1"), std::string::npos) << query;
}

class GameReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(GameReplyTest, GameLoginResultFollowsTheReply) {
  const ReplyCase& c = GetParam();
  // The route matches by prefix because the login path also carries the app key and the version
  // after /api/v1/apps/.
  SdkServicesWorld world(Route("POST", "/api/v1/apps/", c.status, c.body, true));
  world.InitSdk();
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  const auto result = AwaitGameLogin("k1");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->success, c.success) << result->error;
  if (c.success) {
    // On success the account id comes from data.account.account_id, the token from the top-level
    // access_token, and the app key echoes the one passed in. On failure the app key stays empty.
    EXPECT_EQ(result->data.accountId, c.expected);
    EXPECT_EQ(result->data.accessToken, kTestGameToken);
    EXPECT_EQ(result->data.appKey, "k1");
  } else {
    EXPECT_EQ(result->error.rfind(c.expected, 0), 0u) << result->error;
    EXPECT_EQ(result->data.appKey, "");
  }
  const auto requests = world.services().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Authorization"), std::string("Bearer ") + kTestToken);
}

// A JSON fragment without its braces, so each case can splice it next to other members.
const std::string kAccount = R"("data":{"account":{"account_id":1001}})";

// The token must sit at the top level, so a token only inside data fails. The data must be an
// object that is not empty, so both {} and [1] give "missing data". An account is required inside
// data.
INSTANTIATE_TEST_SUITE_P(
    Game, GameReplyTest,
    ::testing::Values(
        ReplyCase{"NumericAccountId", 200, "{" + kAccount + R"(,"access_token":"gametoken-0b9c8d7e6f5a4321"})", true,
                  "1001"},
        ReplyCase{"CreatedIsAnError", 201, "{" + kAccount + R"(,"access_token":"t"})", false, "HTTP Error: 201"},
        ReplyCase{"UnauthorizedMessage", 401, R"({"message":"Session expired"})", false, "Session expired"},
        ReplyCase{"UnauthorizedBare", 401, R"({})", false, "HTTP Error: 401"},
        ReplyCase{"BadGatewayHtml", 502, "<html>502</html>", false, "JSON parse error: "},
        ReplyCase{"TokenOnlyInsideData", 200, R"({"data":{"account":{"account_id":"a1"},"access_token":"t"}})", false,
                  "Invalid response format: missing response.data.access_token"},
        ReplyCase{"EmptyData", 200, R"({"data":{},"access_token":"t"})", false,
                  "Invalid response format: missing data"},
        ReplyCase{"DataArray", 200, R"({"data":[1],"access_token":"t"})", false,
                  "Invalid response format: missing data"},
        ReplyCase{"NoAccount", 200, R"({"data":{"x":1},"access_token":"t"})", false,
                  "Invalid response format: missing account"}),
    [](const ::testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

// The app key is percent-encoded as a single path segment ("/" to %2F, "?" to %3F, "=" to %3D, "#"
// to %23, space to %20). A key such as "../../admin?x=" therefore stays under /api/v1/apps/ and
// adds no query. The version 1.0.0 and playGame follow it.
TEST(GamePath, AppKeyAndVersionArePathSegmentsThatCannotReroute) {
  struct Case {
    const char* name;
    std::string appKey;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"plain key", "k1", "/api/v1/apps/k1/1.0.0/playGame"},
      {"key climbing out", "../../admin?x=", "/api/v1/apps/..%2F..%2Fadmin%3Fx%3D/1.0.0/playGame"},
      {"key with a fragment and space", "a#b c", "/api/v1/apps/a%23b%20c/1.0.0/playGame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, so requests() holds only that case's request. The /api/ prefix
    // with a 404 catches whatever path is sent, so the path can be checked.
    SdkServicesWorld world(Route("POST", "/api/", 404, "{}", true));
    world.InitSdk();
    // Any answer will do here. Only the request that was sent is checked.
    ASSERT_TRUE(AwaitGameLogin(c.appKey));
    const auto requests = world.services().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, c.path);
    EXPECT_EQ(requests[0].query, "");
    // No token was set in the session, so the request has no Authorization header at all.
    EXPECT_EQ(requests[0].header("Authorization"), "");  // signed out: no bearer
  }
}

TEST(GamePath, EmptyAppKeyIsRefusedOnTheCallingThread) {
  SdkServicesWorld world(Route("POST", "/api/", 200, "{}", true));
  world.InitSdk();
  std::optional<PLSDKResult<PLSDKGameInfo>> refused;
  // The callback writes straight into refused with no waiting. The check right after the call
  // proves the refusal is delivered before loginGame returns.
  PLSDKGameManager::getInstance().loginGame("", [&](const PLSDKResult<PLSDKGameInfo>& result) { refused = result; });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->error, "Invalid appKey");
  EXPECT_TRUE(world.services().requests().empty());
}

}  // namespace
}  // namespace PelmorSDKPC

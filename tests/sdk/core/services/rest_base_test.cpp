// The REST base: the query string of a GET, the CA file a request trusts, and request and
// response lines that never show a secret.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../base/log_capture.h"
#include "awaited.h"
#include "sdk/core/services/plsdk_base_service_manager.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;

// The expected strings show how the parameters are flattened: nested keys are joined with dots,
// array items get a bracketed index that is percent-encoded, true and false become 1 and 0, and
// null members and empty top-level keys are dropped. Text is UTF-8 percent-encoded, and a top
// level that is not an object gives an empty string. For example, {"a":{"b":[1,2]}} gives a.b[0]=1
// and a.b[1]=2, encoded as a.b%5B0%5D=1&a.b%5B1%5D=2. Floats keep full round-trip precision, so
// 0.1 becomes 0.10000000000000001, and the + of 1e+20 is encoded.
TEST(RestBase, QueryStringFlattensInKeyOrder) {
  struct Case {
    const char* name;
    Json params;
    std::string query;
  };
  const std::vector<Case> cases = {
      {"nested object and array", Json::parse(R"({"a":{"b":[1,2]},"c":true,"d":null})"),
       "a.b%5B0%5D=1&a.b%5B1%5D=2&c=1"},
      {"not an object", Json::array({1, 2}), ""},
      {"text encoded", Json{{"q", "a b/é"}}, "q=a%20b%2F%C3%A9"},
      {"false and negative", Json{{"f", false}, {"n", -5}}, "f=0&n=-5"},
      {"floats", Json{{"a", 2.5}, {"b", 100.0}, {"c", 1e20}, {"d", 0.1}},
       "a=2.5&b=100&c=1e%2B20&d=0.10000000000000001"},
      {"empty top-level key dropped", Json{{"", 1}, {"k", "v"}}, "k=v"},
  };
  for (const Case& c : cases) {
    // Streaming the case name into the failure message tells which row failed.
    EXPECT_EQ(PLSDKBaseServiceManager::buildQueryString(c.params), c.query) << c.name;
  }
}

// The first argument is empty in every case, so only the configured path and the configuration's
// path decide the result. A relative path is joined to the configuration's folder. If its first
// segment repeats that folder's name, in any letter case and with either slash, that segment is
// dropped, so "service/ca.pem" does not become .../service/service/ca.pem. Absolute paths and
// drive-letter paths pass through unchanged, as does any path when there is no folder to resolve
// against.
TEST(RestBase, CaFileResolvesAgainstTheConfigurationsFolder) {
  struct Case {
    const char* name;
    std::string configured;
    std::string configPath;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"relative", "certs/ca.pem", "/opt/game/service/pelmor-service.json", "/opt/game/service/certs/ca.pem"},
      {"the folder's own name dropped", "service/ca.pem", "/opt/game/service/pelmor-service.json",
       "/opt/game/service/ca.pem"},
      {"the folder's name in other letters", "Service\\ca.pem", "/opt/game/service/pelmor-service.json",
       "/opt/game/service/ca.pem"},
      {"absolute", "/etc/ssl/ca.pem", "/opt/game/service/pelmor-service.json", "/etc/ssl/ca.pem"},
      {"drive letter", "D:/ca.pem", "/opt/game/service/pelmor-service.json", "D:/ca.pem"},
      {"no configuration path", "certs/ca.pem", "", "certs/ca.pem"},
      {"configuration without a folder", "certs/ca.pem", "pelmor-service.json", "certs/ca.pem"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKBaseServiceManager::resolveCaBundlePath("", c.configured, c.configPath), c.expected) << c.name;
  }
}

// The reply hides secrets at the top level, one level down and under a capitalised key
// ("Password"), so masking cannot depend on the depth or letter case of a key.
TEST(RestBase, RequestAndResponseLinesMaskEverySecret) {
  const Json reply = {{"access_token", kTestToken},
                      {"nested", {{"refresh_token", "refresh-9f8e7d6c5b4a"}}},
                      {"account", {{"Password", "password-5e4d3c2b1a09"}, {"secret", "secret-0a1b2c3d4e5f"}}}};
  SdkServicesWorld world(
      Json::array({{{"method", "POST"}, {"path", "/api/oauth2/token"}, {"replies", {{{"body", reply.dump()}}}}}})
          .dump());
  world.InitSdk();
  // A bearer token is set so that an Authorization header shows up in the request line. Its masked
  // form keeps four characters at each end: "bearer-1a2b3c4d5e6f7a8b" is logged as "bear***7a8b".
  PLSDKSession::getInstance().setAccessToken("bearer-1a2b3c4d5e6f7a8b");
  LogCapture log;
  Awaited<PLSDKResult<PLSDKUserInfo>> exchanged;
  PLSDKIdServiceManager::getInstance()->exchangeAuthCode(
      kTestCode, "nonce-aabbccddeeff0011", [&](const PLSDKResult<PLSDKUserInfo>& result) { exchanged.set(result); });
  // wait() gives an empty optional when no answer comes in time, so the assertion stops the test
  // before the log is read.
  ASSERT_TRUE(exchanged.wait());
  EXPECT_TRUE(log.contains("API Request: [POST]"));
  EXPECT_TRUE(log.contains("Authorization: Bearer bear***7a8b"));
  EXPECT_TRUE(log.contains("API Response: [200]"));
  // Each secret must be missing from the whole log: the code and nonce sent in the body, the app
  // key sent as a header, the bearer, and every secret in the reply.
  for (const std::string& secret :
       {std::string(kTestToken), std::string(kTestCode), std::string("nonce-aabbccddeeff0011"),
        std::string("bearer-1a2b3c4d5e6f7a8b"), std::string("refresh-9f8e7d6c5b4a"), std::string(kTestAppKey),
        std::string("password-5e4d3c2b1a09"), std::string("secret-0a1b2c3d4e5f")}) {
    EXPECT_FALSE(log.contains(secret)) << secret;
  }
}

}  // namespace
}  // namespace PelmorSDKPC

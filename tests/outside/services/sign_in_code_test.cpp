// Sign-in codes bound to their attempt: the page hands out the code of the nonce it was given, and
// the token route takes a code only with that nonce, as an identity service checks an exchange.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/hmac_hex.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "script_start.h"

namespace {

// /login redirects to its decoded "to" parameter with a code made from page-key. Of the two POST
// /token routes, the first is only for requests that pass codeCheck with that key. A request that
// fails the check is expected to get the second route's 400.
const char* const kSignInCodeRoutes = R"({"routes": [
    {"method": "GET", "path": "/login", "replies": [{"status": 302, "fromQuery": true, "codeKey": "page-key",
      "headers": {"Location": "{{query.to}}&code={{code}}"}}]},
    {"method": "POST", "path": "/token", "codeCheck": {"key": "page-key"},
     "replies": [{"body": "{\"access_token\":\"t\"}"}]},
    {"method": "POST", "path": "/token", "replies": [{"status": 400, "body": "{\"message\":\"wrong nonce\"}"}]}]})";

TEST(ServicesSignInCode, ThePageIssuesTheCodeOfTheNonceItWasGiven) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kSignInCodeRoutes);
  httplib::Client client(services.url());
  const auto locationFor = [&](const std::string& nonce) {
    // "to" is percent-escaped here but expected decoded in Location, so {{query.to}} takes the
    // decoded value.
    const httplib::Result result = client.Get("/login?to=app%3A%2F%2Flogin%3Ftype%3Dlogin&nonce=" + nonce);
    EXPECT_TRUE(result) << httplib::to_string(result.error());
    // On failure it returns an empty string, so the comparison fails instead of reading a failed
    // result.
    return result ? result->get_header_value("Location") : std::string();
  };
  EXPECT_EQ(locationFor("n1"), "app://login?type=login&code=" + kit::SignInCodeFor("page-key", "n1"));
  EXPECT_EQ(locationFor("n2"), "app://login?type=login&code=" + kit::SignInCodeFor("page-key", "n2"));
  // Makes sure the two checks above cannot pass with a code that ignores the nonce.
  EXPECT_NE(kit::SignInCodeFor("page-key", "n1"), kit::SignInCodeFor("page-key", "n2"));
}

TEST(ServicesSignInCode, TheTokenRouteTakesACodeOnlyWithItsNonce) {
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  // One code, made for nonce n1 under page-key. Each case changes only what is sent with it.
  const std::string code = kit::SignInCodeFor("page-key", "n1");
  // Only the first case pairs the code with its nonce under the right key. The last case has the
  // right code and nonce but is form-encoded, so a body that is not JSON must fail the check.
  const std::vector<Case> cases = {
      {"the code with its nonce", nlohmann::json{{"code", code}, {"nonce", "n1"}}.dump(), 200},
      {"another attempt's nonce", nlohmann::json{{"code", code}, {"nonce", "n2"}}.dump(), 400},
      {"an empty nonce", nlohmann::json{{"code", code}, {"nonce", ""}}.dump(), 400},
      {"no nonce", nlohmann::json{{"code", code}}.dump(), 400},
      {"a code of another key", nlohmann::json{{"code", kit::SignInCodeFor("k2", "n1")}, {"nonce", "n1"}}.dump(), 400},
      {"a nonce that is not a text", nlohmann::json{{"code", code}, {"nonce", 1}}.dump(), 400},
      {"a body that is not JSON", "code=" + code + "&nonce=n1", 400},
  };
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kSignInCodeRoutes);
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const httplib::Result result = client.Post("/token", c.body, "application/json");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
  }
}

// Each script must be refused at start with exit code 1. The four scripts have codeKey without
// fromQuery, a codeKey that is not text, a codeCheck key that is not text, and a codeCheck with an
// unknown member.
TEST(ServicesSignInCode, MisplacedOrMistypedMembersMakeTheScriptUnusable) {
  const std::vector<std::string> scripts = {
      R"({"routes": [{"method": "GET", "path": "/l", "replies": [{"codeKey": "k"}]}]})",
      R"({"routes": [{"method": "GET", "path": "/l", "replies": [{"fromQuery": true, "codeKey": 1}]}]})",
      R"({"routes": [{"method": "POST", "path": "/t", "codeCheck": {"key": 1}, "replies": [{}]}]})",
      R"({"routes": [{"method": "POST", "path": "/t", "codeCheck": {"key": "k", "x": 1}, "replies": [{}]}]})",
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    // A fresh world for each script, so each start uses its own folder.
    kit::TempWorld world;
    services_test::ExpectStartOnScript(world, script, 1);
  }
}

}  // namespace

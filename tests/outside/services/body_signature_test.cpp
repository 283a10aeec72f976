// Routes that take only requests signed over their body (HMAC-SHA256 of the body's bytes under a
// key, as lower-case hex in a header): a request that is not signed so goes on to the next route.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "kit/hmac_hex.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "script_start.h"

namespace {

// Upper-cases each byte, passing it through unsigned char so std::toupper never gets a negative
// value. It builds the upper-case hex signature that the route must refuse.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Both routes take POST /s2s. The first takes only a request whose "authorization" header holds
// the body's HMAC under "dev-key", and answers 202. Any other request falls through to the second
// route, which answers 401. The status therefore tells which route took the request.
const char* const kSignedRoutes = R"({"routes": [
    {"method": "POST", "path": "/s2s", "bodyHmac": {"header": "authorization", "key": "dev-key"},
     "replies": [{"status": 202, "body": "signed"}]},
    {"method": "POST", "path": "/s2s", "replies": [{"status": 401, "body": "not signed"}]}]})";

TEST(ServicesBodySignature, OnlyARequestSignedOverItsBodyTakesTheRoute) {
  const std::string body = R"({"event_name":"af_login","timestamp":1})";
  struct Case {
    const char* name;
    std::string headerName;  // empty: no signature header
    std::string signature;
    int status;
  };
  // The header name matches in any letter case, but the signature must match exactly. Upper-case
  // hex fails, and so does a signature of 63 characters, one short of the 64 hex digits of a
  // SHA-256 digest. A body that differs by one trailing space also fails.
  const std::vector<Case> cases = {
      {"the body's signature", "authorization", kit::HmacSha256Hex("dev-key", body), 202},
      {"the header name in other letter case", "Authorization", kit::HmacSha256Hex("dev-key", body), 202},
      {"no signature", "", "", 401},
      {"an empty signature", "authorization", "", 401},
      {"signed with another key", "authorization", kit::HmacSha256Hex("other-key", body), 401},
      {"the signature of another body", "authorization", kit::HmacSha256Hex("dev-key", body + " "), 401},
      {"in upper-case hex", "authorization", Upper(kit::HmacSha256Hex("dev-key", body)), 401},
      {"cut short", "authorization", kit::HmacSha256Hex("dev-key", body).substr(0, 63), 401},
      {"the signature in another header", "x-signature", kit::HmacSha256Hex("dev-key", body), 401},
  };
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kSignedRoutes);
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    // An empty headerName sends no header at all. The "an empty signature" case is different: it
    // sends the header with an empty value.
    if (!c.headerName.empty()) headers.emplace(c.headerName, c.signature);
    const httplib::Result result = client.Post("/s2s", headers, body, "application/json");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
  }
}

TEST(ServicesBodySignature, SignatureMembersThatCannotBeUsedStopTheProgramAtStart) {
  struct Case {
    const char* name;
    std::string signature;
    int exitCode;  // -1: the program starts
  };
  // An empty key is accepted, but an empty header name is not. A member outside "header" and "key"
  // stops the program with exit code 1.
  const std::vector<Case> cases = {
      {"a header and a key", R"({"header": "authorization", "key": "k"})", -1},
      {"an empty key", R"({"header": "authorization", "key": ""})", -1},
      {"not an object", R"("authorization")", 1},
      {"no key", R"({"header": "authorization"})", 1},
      {"no header", R"({"key": "k"})", 1},
      {"an empty header name", R"({"header": "", "key": "k"})", 1},
      {"a key that is not a text", R"({"header": "authorization", "key": 7})", 1},
      {"an unknown member", R"({"header": "authorization", "key": "k", "algorithm": "sha1"})", 1},
  };
  kit::TempWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The signature object is put into an otherwise usable one-route script, so that object alone
    // decides whether the program starts.
    services_test::ExpectStartOnScript(
        world,
        R"({"routes": [{"method": "POST", "path": "/s2s", "bodyHmac": )" + c.signature + R"(, "replies": [{}]}]})",
        c.exitCode);
  }
}

}  // namespace

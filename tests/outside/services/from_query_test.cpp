// Replies marked "fromQuery" carry what the request sent: a stand-in sign-in page sends the browser
// back to the address and state it was given.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace {

// Each case sends one GET and checks both the Location header and the body, since the /login reply
// fills placeholders in both. In the first case the encoded "to" value reaches Location decoded,
// so the expected address has "?type=login" before the appended "&code=c1".
TEST(ServicesFromQuery, PlaceholdersTakeTheRequestsDecodedParameters) {
  struct Case {
    const char* name;
    const char* target;
    std::string location;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"decoded values in header and body", "/login?to=app%3A%2F%2Fback%3Ftype%3Dlogin&nonce=n1",
       "app://back?type=login&code=c1&nonce=n1", "nonce n1, missing []"},
      {"a missing parameter is empty", "/login?to=app://x", "app://x&code=c1&nonce=", "nonce , missing []"},
      {"the first of a repeated name", "/login?nonce=first&nonce=second&to=t", "t&code=c1&nonce=first",
       "nonce first, missing []"},
      {"line breaks of a value are dropped", "/login?to=a%0D%0ALocation:%20evil&nonce=n",
       "aLocation: evil&code=c1&nonce=n", "nonce n, missing []"},
      {"an unclosed placeholder stays as it is", "/open?nonce=n", "", "{{query.nonce"},
  };
  kit::TempWorld world;
  // The /login body refers to query.none, which no request sends, so its brackets stay empty in
  // every case. The /open reply has an unclosed placeholder and no Location header, hence the
  // empty expected location.
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/login", "replies": [{"status": 302, "fromQuery": true,
        "headers": {"Location": "{{query.to}}&code=c1&nonce={{query.nonce}}"},
        "body": "nonce {{query.nonce}}, missing [{{query.none}}]"}]},
      {"method": "GET", "path": "/open", "replies": [{"fromQuery": true, "body": "{{query.nonce"}]}]})");
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const httplib::Result result = client.Get(c.target);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->get_header_value("Location"), c.location);
    EXPECT_EQ(result->body, c.body);
  }
}

// The placeholder syntax is the same as above, but the reply lacks "fromQuery", so the body comes
// back literally even though the request does send a.
TEST(ServicesFromQuery, WithoutTheMarkPlaceholdersAreSentAsWritten) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/t", "replies": [{"body": "{{query.a}}"}]}]})");
  httplib::Client client(services.url());
  const httplib::Result result = client.Get("/t?a=1");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->body, "{{query.a}}");
}

// Here "fromQuery" is a string rather than true or false. The program is started directly with the
// script and must exit with code 1 instead of serving.
TEST(ServicesFromQuery, ANonBooleanMarkMakesTheScriptUnusable) {
  kit::TempWorld world;
  const std::string script = world.WriteFile("bad.json", R"({"routes": [
      {"method": "GET", "path": "/t", "replies": [{"fromQuery": "yes"}]}]})");
  kit::ChildProcess program = kit::ChildProcess::Start(kit::ServicesProcess::ProgramPath(), {"--script", script});
  EXPECT_EQ(program.Wait(), 1);
}

}  // namespace

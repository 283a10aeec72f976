// Url-encoded forms signed by concatenation: the route takes a post only when its "signature" is
// the MD5 of the key and the named fields' decoded values in order, the user name in small
// letters, and its "timestamp" is near the service's clock, as the KOVEX account service checks
// its calls.
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "md5_text.h"

namespace {

const char* const kConcatSignRoutes = R"({"routes": [
    {"method": "POST", "path": "/w_login.web",
     "concatSign": {"key": "concat-key", "fields": ["timestamp", "name", "pwd", "gameCode"], "lowerCase": ["name"]},
     "replies": [{"body": "signed"}]},
    {"method": "POST", "path": "/w_login.web", "replies": [{"status": 401, "body": "unsigned"}]}]})";

TEST(ServicesConcatSign, TakesOnlyFormsSignedOverTheRawValuesWithARecentTime) {
  const std::string now = std::to_string(std::time(nullptr));
  const std::string old = std::to_string(std::time(nullptr) - 3600);
  const std::string good = services_test::Md5Text("concat-key" + now + "player" + "p&w" + "G1");
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"signed, the password escaped in the form", "name=Player&pwd=p%26w&gameCode=G1&timestamp=" + now +
                                                       "&signature=" + good, 200},
      {"the password unescaped changes the form", "name=Player&pwd=p&w&gameCode=G1&timestamp=" + now +
                                                      "&signature=" + good, 401},
      {"another key", "name=Player&pwd=p%26w&gameCode=G1&timestamp=" + now + "&signature=" +
                          services_test::Md5Text("other" + now + "player" + "p&w" + "G1"), 401},
      {"an old time", "name=Player&pwd=p%26w&gameCode=G1&timestamp=" + old + "&signature=" +
                          services_test::Md5Text("concat-key" + old + "player" + "p&w" + "G1"), 401},
      {"no signature", "name=Player&pwd=p%26w&gameCode=G1&timestamp=" + now, 401},
  };
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kConcatSignRoutes);
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const httplib::Result result = client.Post("/w_login.web", c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
  }
}

}  // namespace

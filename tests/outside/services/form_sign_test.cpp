// Signed forms: the route takes a multipart post only when its "sign" is the MD5 of the other
// fields and the key, and its "ts" is near the service's clock, as the WangYou account service
// checks its calls.
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "md5_text.h"

namespace {

const char* const kFormSignRoutes = R"({"routes": [
    {"method": "POST", "path": "/sdk/v7/login", "formSign": {"key": "form-key"}, "replies": [{"body": "signed"}]},
    {"method": "POST", "path": "/sdk/v7/login", "replies": [{"status": 401, "body": "unsigned"}]}]})";

// The fields with "sign" set as a caller with that key signs them.
std::map<std::string, std::string> SignedForm(std::map<std::string, std::string> fields, const std::string& key) {
  std::string text;
  for (const auto& [name, value] : fields) text += (text.empty() ? "" : "&") + name + "=" + value;
  fields["sign"] = services_test::Md5Text(text + key);
  return fields;
}

TEST(ServicesFormSign, TakesOnlyFormsSignedWithTheKeyAndARecentTime) {
  const std::string now = std::to_string(std::time(nullptr));
  const std::string old = std::to_string(std::time(nullptr) - 3600);
  struct Case {
    const char* name;
    std::map<std::string, std::string> fields;
    int status;
  };
  std::map<std::string, std::string> tampered = SignedForm({{"app_id", "1"}, {"ts", now}, {"username", "a"}}, "form-key");
  tampered["username"] = "b";
  const std::vector<Case> cases = {
      {"signed", SignedForm({{"app_id", "1"}, {"ts", now}, {"password", "a&b=c"}}, "form-key"), 200},
      {"another key", SignedForm({{"app_id", "1"}, {"ts", now}}, "other-key"), 401},
      {"a field changed after signing", tampered, 401},
      {"an old time", SignedForm({{"app_id", "1"}, {"ts", old}}, "form-key"), 401},
      {"no time", SignedForm({{"app_id", "1"}}, "form-key"), 401},
      {"no signature", {{"app_id", "1"}, {"ts", now}}, 401},
  };
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kFormSignRoutes);
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : c.fields) items.push_back({name, value, "", ""});
    const httplib::Result result = client.Post("/sdk/v7/login", items);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
  }
}

}  // namespace

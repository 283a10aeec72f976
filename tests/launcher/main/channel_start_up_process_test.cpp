// dvLauncher as a real process whose init.dat names a channel this build does not serve: the
// channel start-up fails with 200, tells the collection service at once (80002), and the process
// ends with 151.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/json/json_text.h"
#include "installation.h"
#include "kit/services_process.h"
#include "report/events/client_event_record.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kShellInitFailed = 151;

// The text of a field in a record's "|"-separated field line.
std::string FieldText(const std::string& line, const std::string& field) {
  const std::string marked = BuildExtraLine(RecordFields{{field, "@@"}});
  std::size_t index = 0;
  for (std::size_t at = marked.find('\t') + 1; at < marked.find("@@"); ++at) {
    if (marked[at] == '|') ++index;
  }
  std::size_t start = line.find('\t') + 1;
  for (std::size_t column = 0; column < index && start != 0; ++column) start = line.find('|', start) + 1;
  return start == 0 ? "" : UrlDecode(line.substr(start, line.find('|', start) - start));
}

TEST(LauncherChannelStartUp, AChannelThisBuildDoesNotServeFailsWith200AndReports80002) {
  Installation installation;
  std::filesystem::create_directories(installation.world.Path("services"));
  kit::ServicesProcess services(
      installation.world.Path("services"),
      R"({"routes":[{"method":"POST","path":"/collect","replies":[{"body":"{\"code\":0}"}]}]})");
  installation.WriteInitData(R"({"op_id":"9999","game_id":"408","collect_url":")" + services.url("/collect") + R"("})");

  EXPECT_EQ(installation.Run(), kShellInitFailed);

  EXPECT_TRUE(installation.LogContains("[channel context] build failed."));
  std::vector<std::string> failures;
  for (const kit::ServicesRequest& request : services.requests()) {
    Json::Value batch;
    if (request.path != "/collect" || !ParseJsonText(request.body, batch) || !batch.isArray()) continue;
    for (const Json::Value& record : batch) {
      if (record.get("event_id", "").asString() != "80002") continue;
      const std::string extra = record.get("extra", "").asString();
      failures.push_back(FieldText(extra, "extra_1") + "|" + FieldText(extra, "extra_2") + "|" +
                         FieldText(extra, "extra_3"));
    }
  }
  EXPECT_EQ(failures, std::vector<std::string>{"start program|200|build failed"});
}

}  // namespace
}  // namespace GAMELAUNCHER

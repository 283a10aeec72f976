// dvLauncher as a real process whose init.dat names a channel this build does not serve: the
// channel start-up fails with 200, tells the collection service at once (80002), and the process
// ends with 151.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/installation.h"
#include "kit/services_process.h"
#include "program_start_reports.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kStartUpFailed = 151;

TEST(LauncherChannelStartUp, AChannelThisBuildDoesNotServeFailsWith200AndReports80002) {
  kit::Installation installation;
  const kit::ServicesProcess& services = installation.StartServices(
      R"({"routes":[{"method":"POST","path":"/collect","replies":[{"body":"{\"code\":0}"}]}]})");
  installation.WriteInitData(R"({"op_id":"9999","game_id":"408","collect_url":")" + services.url("/collect") + R"("})");

  EXPECT_EQ(installation.Run(), kStartUpFailed);

  EXPECT_TRUE(installation.LogContains("[channel context] build failed."));
  EXPECT_EQ(ProgramStartReports(services), std::vector<std::string>{"start program|200|build failed"});
}

}  // namespace
}  // namespace GAMELAUNCHER

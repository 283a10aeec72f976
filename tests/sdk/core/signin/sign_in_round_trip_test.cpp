// The sign-in as on a desktop, across processes: the host opens the sign-in page through the
// shell; the browser stand-in fetches it over HTTPS, follows its redirect to the SDK's URL scheme
// and opens that through the shell, which starts the registered host again with the link; that
// second process forwards the link to the first, which exchanges the code, fetches the user,
// saves the session, logs into the game and opens the payment page. The page returns only the
// code, bound to the nonce it was given; the identity service checks the pair. A restart signs in
// from the stored session without a browser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/wait.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;

struct HostRun {
  std::optional<int> exitCode;
  std::vector<Json> record;
  std::string logFile;
  std::string callbackLog;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HostRun RunHost(SdkServicesWorld& world, const std::string& name) {
  HostRun run;
  const std::string record = world.world().Path(name + ".record");
  run.logFile = world.world().Path(name + ".log");
  run.callbackLog = world.world().Path(name + ".callback.log");
  const PLSDKConfig config = world.config();
  const Json configuration = {
      {"id_base_url", config.id_base_url},
      {"id_app_key", config.id_app_key},
      {"game_base_url", config.game_base_url},
      {"web_auth_url", config.web_auth_url},
      {"web_payment_url", config.web_payment_url},
      {"appsflyer_dev_key", config.appsflyer_dev_key},
      {"appsflyer_app_id", "id123"},
      {"tls_ca_bundle_path", "certs/ca.pem"},
      {"logging", {{"levels", {"DEBUG", "INFO", "WARN", "ERROR"}}, {"file_path", run.logFile}, {"async", false}}}};
  const std::string configPath = world.world().WriteFile(name + "/pelmor-service.json", configuration.dump());
  // The services trust the CA file the configuration names, beside it.
  world.world().WriteFile(name + "/certs/ca.pem", ReadAll(world.world().Path("ca.pem")));
  kit::ChildProcess host =
      kit::ChildProcess::Start(DV_SDK_TEST_HOST, {"--host", configPath, kTestAppKey, record, run.callbackLog});
  run.exitCode = host.Wait(std::chrono::seconds(90));
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) run.record.push_back(Json::parse(line));
  return run;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

std::vector<kit::ServicesRequest> RequestsTo(SdkServicesWorld& world, const std::string& path) {
  std::vector<kit::ServicesRequest> found;
  for (const kit::ServicesRequest& request : world.services().requests()) {
    if (request.path == path || (path.back() == '/' && request.path.rfind(path, 0) == 0)) found.push_back(request);
  }
  return found;
}

TEST(SignInRoundTrip, BrowserSchemeAndSecondProcessBringTheSignInHome) {
  SdkServicesWorld world(signInRoutes());

  const HostRun first = RunHost(world, "first");
  ASSERT_EQ(first.exitCode, 0) << ReadAll(first.callbackLog) << ReadAll(world.world().Path("first.record"));
  ASSERT_EQ(first.record.size(), 3u);
  EXPECT_EQ(first.record[0]["stored"], false);
  EXPECT_EQ(first.record[0]["success"], true) << first.record[0].dump();
  EXPECT_EQ(first.record[0]["userID"], "1001");
  EXPECT_EQ(first.record[1]["accountId"], "77");
  EXPECT_EQ(first.record[1]["accessToken"], kTestGameToken);
  // The browser opened for the payment page runs on after the host has ended.
  EXPECT_TRUE(kit::WaitUntil([&] { return world.browserSteps().size() >= 3; }, std::chrono::seconds(20)));

  // The page got the return address and a fresh nonce; the exchange sent the code and that nonce.
  const auto pages = RequestsTo(world, "/login");
  ASSERT_EQ(pages.size(), 1u);
  std::smatch nonce;
  ASSERT_TRUE(std::regex_search(pages[0].query, nonce, std::regex("(?:^|&)nonce=([0-9a-f]{32})(?:&|$)")))
      << pages[0].query;
  EXPECT_NE(pages[0].query.find("reditectTo=com.pelmor.launcher%3A%2F%2Flogin%3Ftype%3Dlogin"), std::string::npos);
  const auto exchanges = RequestsTo(world, "/api/oauth2/token");
  ASSERT_EQ(exchanges.size(), 1u);
  const Json exchange = Json::parse(exchanges[0].body);
  EXPECT_EQ(exchange["code"], signInCodeFor(nonce[1].str()));
  EXPECT_EQ(exchange["nonce"], nonce[1].str());
  const auto userInfo = RequestsTo(world, "/api/oauth2/user-info");
  ASSERT_EQ(userInfo.size(), 1u);
  EXPECT_EQ(userInfo[0].header("Authorization"), std::string("Bearer ") + kTestToken);
  const auto games = RequestsTo(world, "/api/v1/apps/");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].header("Authorization"), std::string("Bearer ") + kTestToken);
  const auto payments = RequestsTo(world, "/pay");
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_NE(payments[0].query.find(std::string("access_token=") + kTestToken), std::string::npos);
  EXPECT_NE(payments[0].query.find("server_id=server%201&character_id=hero%261"), std::string::npos);

  // The browser went page, scheme (taken by the shell), payment page.
  const std::vector<std::string> steps = world.browserSteps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(Json::parse(steps[0])["status"], 302);
  EXPECT_EQ(Json::parse(steps[1])["opened"], true);
  EXPECT_EQ(Json::parse(steps[2])["status"], 200);

  const std::string session = world.dataFolder() + "/session.dat";
  EXPECT_EQ(ModeOf(session), 0600u);
  EXPECT_EQ(ModeOf(world.dataFolder()), 0700u);

  // A restart signs in from the stored session: user info again, no page.
  const HostRun second = RunHost(world, "second");
  ASSERT_EQ(second.exitCode, 0) << ReadAll(second.callbackLog);
  EXPECT_EQ(second.record.at(0)["stored"], true);
  EXPECT_EQ(second.record.at(0)["userID"], "1001");
  EXPECT_EQ(RequestsTo(world, "/login").size(), 1u);
  EXPECT_EQ(RequestsTo(world, "/api/oauth2/user-info").size(), 2u);
  EXPECT_TRUE(kit::WaitUntil([&] { return world.browserSteps().size() >= 4; }, std::chrono::seconds(20)));
  EXPECT_EQ(world.browserSteps().size(), 4u);  // only the second payment page

  // Neither the file sink nor the log callback of either run shows a secret whole.
  for (const std::string& log : {first.logFile, first.callbackLog, second.logFile, second.callbackLog}) {
    const std::string text = ReadAll(log);
    EXPECT_FALSE(text.empty()) << log;
    for (const std::string& secret :
         {std::string(kTestToken), signInCodeFor(nonce[1].str()), nonce[1].str(), std::string(kTestGameToken),
          std::string(kTestDevKey), std::string(kTestAppKey)}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << log;
    }
  }
}

// The player cancels on the page: the browser comes back with an error, and the host's login
// callback gets it.
TEST(SignInRoundTrip, ACancelOnThePageReachesTheHostsLoginCallback) {
  Json routes = Json::parse(signInRoutes());
  routes[0]["replies"][0]["headers"]["Location"] = "{{query.reditectTo}}&error=access_denied";
  SdkServicesWorld world(routes.dump());

  const HostRun run = RunHost(world, "cancel");
  EXPECT_EQ(run.exitCode, 5) << ReadAll(run.callbackLog);
  ASSERT_EQ(run.record.size(), 1u);
  EXPECT_EQ(run.record[0]["done"], true);
  EXPECT_EQ(run.record[0]["success"], false);
  EXPECT_EQ(run.record[0]["error"], "access_denied");
  EXPECT_EQ(RequestsTo(world, "/login").size(), 1u);
  EXPECT_TRUE(RequestsTo(world, "/api/oauth2/token").empty());
}

}  // namespace
}  // namespace PelmorSDKPC

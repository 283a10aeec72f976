// Whole runs of dvLauncher on the WangYou channel: the login page (the browser host stand-in,
// scripted) logs in against the account service stand-in, which checks every call's signature,
// enters the game, which the launcher installs and starts with the player's login; the game pays
// and closes, and the launcher starts again at the login page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/halls/wangyou/wangyou_user_cache.h"
#include "kit/login_page_run.h"
#include "support/crypto/md5.h"

namespace {

using Json = nlohmann::json;

constexpr char kRunPassword[] = "RUNPASSWORD-8c1d";
constexpr char kRunSessionKey[] = "RUNSESSIONKEY-5e9a";
constexpr char kRunToken[] = "RUNTOKEN-2b77";
constexpr char kRunAppKey[] = "key-1";  // the test fields' dravo_sdk_appkey
const std::string kPayRequest = R"({"product_id":"gem6","role_id":"r1","role_name":"Hero","server_id":"s1"})";

std::string RunLoginReply(long long loginTs) {
  return Json{{"status", 0},
              {"data",
               {{"sessionId", "RUNSID-1"},
                {"sessionKey", kRunSessionKey},
                {"uuid", "player_42"},
                {"token", kRunToken},
                {"username", "player"},
                {"account", "player-main"},
                {"loginTs", std::to_string(loginTs)}}}}
      .dump();
}

Json SignedServiceRoute(const std::string& path, const std::string& key, const Json& replies) {
  return {{"method", "POST"}, {"path", path}, {"formSign", {{"key", key}}}, {"replies", replies}};
}

// The account service: the first login is the player's, a later one is refused.
kit::ChannelRunSetup WangYouRunSetup(long long loginTs) {
  kit::ChannelRunSetup setup;
  setup.opId = "3501";
  setup.gameScript = {{"title", "WangYou game"},
                      {"commands", Json::array({{{"cmd", 264}, {"params", kPayRequest}}, {{"cmd", 409}}})}};
  setup.routes = Json::array({
      SignedServiceRoute("/sdk/v4/config", kRunAppKey,
                         Json::array({{{"body", R"({"status":0,"data":[{"key":"loginCaptchaType","value":"1"}]})"}}})),
      SignedServiceRoute("/sdk/v7/login", kRunAppKey,
                         Json::array({{{"body", RunLoginReply(loginTs)}}, {{"body", R"({"status":201})"}}})),
      SignedServiceRoute("/sdk/v6/verify", kRunSessionKey, Json::array({{{"body", RunLoginReply(loginTs)}}})),
      {{"method", "POST"}, {"prefix", "/sdk/"}, {"replies", Json::array({{{"status", 401}, {"body", "unsigned"}}})}},
  });
  return setup;
}

// The page: a login that goes on only once it succeeded (else the page closes), the enter
// button's status, then entering the game.
std::string LoginPageScript() {
  const std::string login = Json{{"username", "player"}, {"password", kRunPassword}}.dump();
  return Json{{"loginPage",
               Json::array({{{"command", "onLogin"},
                             {"arguments", login},
                             {"replyHas", "player_42"},
                             {"otherwise", Json::array({{{"command", "onClose"}}})}},
                            {{"command", "onIntoGameStatus"}, {"awaitReply", true}},
                            {{"command", "onIntoGame"}}})}}
      .dump();
}

class WangYouRun {
 public:
  explicit WangYouRun(long long loginTs) : run(WangYouRunSetup(loginTs)) {
    Json init = kit::ChannelRun::GameFields("3501");
    init["update_url"] = run.installation.services().url();
    init["collect_url"] = run.installation.services().url("/collect");
    init["dravo_sdk_url"] = run.installation.services().url();
    run.installation.WriteInitData(init.dump());
  }

  std::vector<Json> HostLinesWhere(const std::string& member, const std::string& value) const {
    return kit::HostLinesWhere(run, member, value);
  }
  std::vector<kit::ServicesRequest> Requests(const std::string& path) const { return kit::RequestsTo(run, path); }
  bool RestartedAndClosed() const { return kit::RestartedAndClosed(run); }

  kit::ChannelRun run;
};

unsigned RunFileMode(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

long long RunNow() { return static_cast<long long>(std::time(nullptr)); }

TEST(WangYouRun, AFreshLoginStartsTheGameWithItsLoginPaysWithTheSessionAndRestartsAtTheEnd) {
  WangYouRun wangyou(RunNow());
  wangyou.run.installation.PlaceBrowserHost(LoginPageScript());
  kit::ChildProcess launcher = wangyou.run.StartLauncher();
  ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

  ASSERT_EQ(wangyou.Requests("/sdk/v7/login").size(), 2u);
  EXPECT_TRUE(wangyou.Requests("/sdk/v6/verify").empty()) << "a fresh login was verified again";
  const auto replies = wangyou.HostLinesWhere("event", "PageReply");
  ASSERT_GE(replies.size(), 2u);
  EXPECT_NE(replies[0].value("reply", "").find("player_42"), std::string::npos) << "the signed login was not taken";
  EXPECT_EQ(replies[1].value("reply", ""), "{\"status\":\"download_game\"}\n");

  const Json params = wangyou.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "player_42");
  const Json login = Json::parse(params.value("dravo_sdk_loginRSAJsonData", ""), nullptr, false);
  ASSERT_TRUE(login.is_object());
  EXPECT_EQ(login.value("token", ""), kRunToken);
  EXPECT_EQ(login.value("childrenAccount", ""), "player-main");

  const auto pays = wangyou.HostLinesWhere("call", "OpenPayWnd");
  ASSERT_EQ(pays.size(), 1u);
  const std::string head = "app_id=app-1&sequence=1&sessionId=RUNSID-1";
  char ticket[33] = {};
  GAMELAUNCHER::Md5StringHex((head + kRunSessionKey).c_str(), ticket);
  EXPECT_NE(pays[0].value("url", "").find(head + "&ticket=" + ticket + "&game_id="), std::string::npos)
      << pays[0].dump();

  EXPECT_EQ(RunFileMode(wangyou.run.installation.Path("cache/player_42/USER_INFO")), 0600u);
  EXPECT_EQ(RunFileMode(wangyou.run.installation.Path("cache/USER_INFO_ACCOUNTDATA")), 0600u);
  EXPECT_EQ(wangyou.run.SecretsInLogs({kRunPassword, kRunSessionKey, kRunToken}), std::vector<std::string>());
}

TEST(WangYouRun, AnOldLoginIsVerifiedBeforeTheGameStarts) {
  WangYouRun wangyou(RunNow() - 3600);
  wangyou.run.installation.PlaceBrowserHost(LoginPageScript());
  kit::ChildProcess launcher = wangyou.run.StartLauncher();
  ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

  const auto verify = wangyou.Requests("/sdk/v6/verify");
  ASSERT_EQ(verify.size(), 1u) << "the old login was not verified";
  EXPECT_NE(verify[0].body.find("RUNSID-1"), std::string::npos);
  EXPECT_TRUE(wangyou.run.ReceivedParams().is_object()) << "the verified player's game did not start";
  EXPECT_TRUE(wangyou.run.installation.LogContains("login token timeout"));
  EXPECT_EQ(wangyou.run.SecretsInLogs({kRunPassword, kRunSessionKey, kRunToken}), std::vector<std::string>());
}

TEST(WangYouRun, ALogoutBeforeAnyLoginKeepsTheCachedAccounts) {
  WangYouRun wangyou(RunNow());
  const GAMELAUNCHER::WangYouUserCache cache(wangyou.run.installation.Path("cache/"), L"",
                                             kit::ChannelRun::GameFields("3501").value("device_id", ""));
  ASSERT_TRUE(cache.WriteUserInfo({"SID-9", kRunSessionKey, "player_9", kRunToken, "3"}));
  cache.RememberAccount("player_9", "nine", 100);
  wangyou.run.installation.PlaceBrowserHost(
      Json{{"loginPage", Json::array({{{"command", "onLogout"}, {"awaitReply", true}}, {{"command", "onClose"}}})}}
          .dump());
  EXPECT_EQ(wangyou.run.RunLauncher({}, std::chrono::seconds(60)), 999 & 0xFF);  // the exit code left as it was
  EXPECT_EQ(wangyou.HostLinesWhere("event", "PageReply").size(), 1u);
  EXPECT_EQ(cache.ReadAccountList(), "player_9");
  EXPECT_EQ(cache.ReadSession("player_9").sequence, "3");
  EXPECT_EQ(wangyou.run.SecretsInLogs({kRunSessionKey, kRunToken}), std::vector<std::string>());
}

}  // namespace

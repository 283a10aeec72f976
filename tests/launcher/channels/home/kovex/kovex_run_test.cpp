// Whole runs of dvLauncher on the KOVEX channel: the login page (the browser host stand-in,
// scripted) logs in against the account service stand-in, which checks every form's signature
// over the raw values, enters the game, which the launcher installs and starts with the player's
// login; the game pays and closes, and the launcher starts again at the login page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/home/kovex/kovex_user_cache.h"
#include "kit/login_page_run.h"

namespace {

using Json = nlohmann::json;

constexpr char kKovexRunPassword[] = "RUNPW-p&w";
constexpr char kKovexRunToken[] = "RUNTOKEN-k2b7";
constexpr char kKovexFreshToken[] = "FRESHTOKEN-k9c1";
constexpr char kKovexRunAppKey[] = "key-1";  // the test fields' dravo_sdk_appkey
// The page reply expected when the launcher refuses or fails a relayed request.
constexpr char kKovexNetError[] = "{\"status\":1,\"data\":[],\"desc\":\"net error!\"}";
const std::string kKovexPayRequest =
    R"({"server_id":"s1","role_id":"r1","role_name":"Big Hero","product_id":"gem6","extra":"e1"})";

std::string KovexRunLoginReply(long long timestamp, const std::string& token) {
  return Json{{"code", 1000},
              {"message", "ok"},
              {"userId", "player_42"},
              {"accessToken", token},
              {"timestamp", std::to_string(timestamp)}}
      .dump();
}

// The account service: the logins given, then every later one refused.
kit::ChannelRunSetup KovexRunSetup(const Json& logins) {
  // Appends a refusal after the given logins, so any login beyond them is refused.
  Json replies = logins;
  replies.push_back({{"body", R"({"code":1002,"message":"closed"})"}});
  kit::ChannelRunSetup setup;
  setup.opId = "3503";
  setup.gameScript = {{"title", "KOVEX game"},
                      {"commands", Json::array({{{"cmd", 264}, {"params", kKovexPayRequest}}, {{"cmd", 409}}})}};
  // The first route checks a signature over the timestamp, name, password and game code, with the
  // name lower-cased and key-1 as the key. The second route for the same path answers 401
  // "unsigned".
  setup.routes = Json::array({
      {{"method", "POST"},
       {"path", "/w_login.web"},
       {"concatSign",
        {{"key", kKovexRunAppKey}, {"fields", {"timestamp", "name", "pwd", "gameCode"}}, {"lowerCase", {"name"}}}},
       {"replies", replies}},
      {{"method", "POST"}, {"path", "/w_login.web"}, {"replies", Json::array({{{"status", 401}, {"body", "unsigned"}}})}},
  });
  return setup;
}

// The page: a login that goes on only once it succeeded (else the page closes), the enter
// button's status, then entering the game.
std::string KovexLoginPage() {
  const std::string login = Json{{"username", "Player"}, {"password", kKovexRunPassword}}.dump();
  // The page logs in and goes on only if the reply has status 0; otherwise it sends onClose. On
  // the restarted launcher the refusal takes that branch, so the page closes.
  return Json{{"loginPage",
               Json::array({{{"command", "onLogin"},
                             {"arguments", login},
                             {"replyHas", "\"status\":0"},
                             {"otherwise", Json::array({{{"command", "onClose"}}})}},
                            {{"command", "onIntoGameStatus"}, {"awaitReply", true}},
                            {{"command", "onIntoGame"}}})}}
      .dump();
}

class KovexRun {
 public:
  explicit KovexRun(const Json& logins) : run(KovexRunSetup(logins)) {
    Json init = kit::ChannelRun::GameFields("3503");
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
  std::string CachePath() const { return run.installation.Path("cache/USER_INFO_DATA"); }

  kit::ChannelRun run;
};

// Permission bits of the file, or 0 when stat fails.
unsigned KovexRunFileMode(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

long long KovexRunNow() { return static_cast<long long>(std::time(nullptr)); }

TEST(KovexRun, ASignedLoginCachesTheCredentialsUpdatesStartsTheGamePaysAndRestartsAtTheEnd) {
  KovexRun kovex(Json::array({{{"body", KovexRunLoginReply(KovexRunNow(), kKovexRunToken)}}}));
  kovex.run.installation.PlaceBrowserHost(KovexLoginPage());
  kit::ChildProcess launcher = kovex.run.StartLauncher();
  // Waits for the second launcher to reach and close the login page before waiting on the first.
  ASSERT_TRUE(kovex.RestartedAndClosed()) << "no second launcher came back to the login page";
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

  const auto logins = kovex.Requests("/w_login.web");
  // Two requests come in: the first launcher's login and the restarted page's login, which is
  // refused. A third would mean the fresh login was done again before the game start.
  ASSERT_EQ(logins.size(), 2u) << "a fresh login logged in again";
  EXPECT_NE(logins[0].body.find("&pwd=RUNPW-p%26w&"), std::string::npos) << logins[0].body;
  const auto replies = kovex.HostLinesWhere("event", "PageReply");
  ASSERT_GE(replies.size(), 2u);
  EXPECT_NE(replies[0].value("reply", "").find("\"status\":0"), std::string::npos) << "the signed login was refused";
  // The answer to onIntoGameStatus while the game still has to be installed.
  EXPECT_EQ(replies[1].value("reply", ""), "{\"status\":\"download_game\"}\n");
  EXPECT_EQ(KovexRunFileMode(kovex.CachePath()), 0600u);
  EXPECT_GE(kovex.run.PackageGets(), 1) << "the game was not installed";

  const Json params = kovex.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "player_42");
  const Json login = Json::parse(params.value("dravo_sdk_loginRSAJsonData", ""), nullptr, false);
  ASSERT_TRUE(login.is_object());
  EXPECT_EQ(login.value("accessToken", ""), kKovexRunToken);

  const auto pays = kovex.HostLinesWhere("call", "OpenPayWnd");
  ASSERT_EQ(pays.size(), 1u);
  const std::string url = pays[0].value("url", "");
  // rfind at position 0 equal to 0 checks that the address starts with this prefix.
  EXPECT_EQ(url.rfind("https://web.kovex.com/web/page/payment.app?userId=player_42&gameCode=app-1&serverCode=s1", 0),
            0u)
      << url;
  EXPECT_NE(url.find("&roleName=Big%20Hero&accessToken=" + std::string(kKovexRunToken)), std::string::npos) << url;
  // Neither the password nor the token appears in any log.
  EXPECT_EQ(kovex.run.SecretsInLogs({kKovexRunPassword, kKovexRunToken}), std::vector<std::string>());
}

TEST(KovexRun, ALoginTwoMinutesOldLogsInAgainBeforeTheGameStarts) {
  // The first login is an hour old, so the game start logs in again and gets the fresh token.
  KovexRun kovex(Json::array({{{"body", KovexRunLoginReply(KovexRunNow() - 3600, kKovexRunToken)}},
                              {{"body", KovexRunLoginReply(KovexRunNow(), kKovexFreshToken)}}}));
  kovex.run.installation.PlaceBrowserHost(KovexLoginPage());
  kit::ChildProcess launcher = kovex.run.StartLauncher();
  ASSERT_TRUE(kovex.RestartedAndClosed()) << "no second launcher came back to the login page";
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  // The page's login, the new login before the game start, and the restarted page's refused login.
  EXPECT_EQ(kovex.Requests("/w_login.web").size(), 3u) << "the old login did not log in again";
  EXPECT_TRUE(kovex.run.installation.LogContains("login token timeout"));
  const Json params = kovex.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start after the second login";
  const Json login = Json::parse(params.value("dravo_sdk_loginRSAJsonData", ""), nullptr, false);
  EXPECT_EQ(login.value("accessToken", ""), kKovexFreshToken);
  EXPECT_EQ(kovex.run.SecretsInLogs({kKovexRunPassword, kKovexRunToken, kKovexFreshToken}), std::vector<std::string>());
}

// The login again before the game start is refused, or the service cannot answer: the game
// starts all the same with the login it had (it checks its own login), and the refusal is logged.
TEST(KovexRun, AnOldLoginTheServiceNoLongerTakesStillStartsTheGame) {
  // With "refused", the new login before the start meets the appended refusal. With "out of
  // reach", the second reply resets the connection instead.
  struct Case {
    const char* name;
    Json logins;  // then every later login is refused
  } cases[] = {
      {"refused", Json::array({{{"body", KovexRunLoginReply(KovexRunNow() - 3600, kKovexRunToken)}}})},
      {"the service out of reach",
       Json::array({{{"body", KovexRunLoginReply(KovexRunNow() - 3600, kKovexRunToken)}}, {{"action", "reset"}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KovexRun kovex(c.logins);
    kovex.run.installation.PlaceBrowserHost(KovexLoginPage());
    kit::ChildProcess launcher = kovex.run.StartLauncher();
    ASSERT_TRUE(kovex.RestartedAndClosed()) << "no second launcher came back to the login page";
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

    EXPECT_EQ(kovex.Requests("/w_login.web").size(), 3u) << "the old login did not log in again";
    const Json params = kovex.run.ReceivedParams();
    ASSERT_TRUE(params.is_object()) << "the game did not start";
    const Json login = Json::parse(params.value("dravo_sdk_loginRSAJsonData", ""), nullptr, false);
    // The game gets the first login's token, since no second token was ever accepted.
    EXPECT_EQ(login.value("accessToken", ""), kKovexRunToken);
    EXPECT_TRUE(kovex.run.installation.LogContains("the login was not accepted again; the game starts all the same"));
    EXPECT_EQ(kovex.run.SecretsInLogs({kKovexRunPassword, kKovexRunToken}), std::vector<std::string>());
  }
}

TEST(KovexRun, ALogoutDeletesTheCachedCredentials) {
  KovexRun kovex(Json::array());
  // The record is written under another device id, and the logout still deletes it.
  const GAMELAUNCHER::KovexUserCache cache(kovex.run.installation.Path("cache/"), "any device");
  ASSERT_TRUE(cache.Write("Player", kKovexRunPassword, 100));
  kovex.run.installation.PlaceBrowserHost(
      Json{{"loginPage", Json::array({{{"command", "onLogout"}, {"awaitReply", true}}, {{"command", "onClose"}}})}}
          .dump());
  // has_value means the launcher ended within the 60 seconds.
  EXPECT_TRUE(kovex.run.RunLauncher({}, std::chrono::seconds(60)).has_value()) << "the launcher did not end";
  EXPECT_EQ(kovex.HostLinesWhere("event", "PageReply").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(kovex.CachePath()));
  EXPECT_EQ(kovex.run.SecretsInLogs({kKovexRunPassword}), std::vector<std::string>());
}

TEST(KovexRun, APageRequestForALocalFileIsRefused) {
  KovexRun kovex(Json::array());
  kovex.run.installation.PlaceBrowserHost(
      Json{{"loginPage", Json::array({{{"command", "onH5RequestData"},
                                       {"arguments", R"({"url":"file:///etc/passwd"})"},
                                       {"awaitReply", true}},
                                      {{"command", "onClose"}}})}}
          .dump());
  // A file: address gets the network-error reply instead of the file.
  EXPECT_TRUE(kovex.run.RunLauncher({}, std::chrono::seconds(60)).has_value()) << "the launcher did not end";
  const auto replies = kovex.HostLinesWhere("event", "PageReply");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].value("reply", ""), kKovexNetError);
  // No text from the file reached the log.
  EXPECT_FALSE(kovex.run.installation.LogContains("root:"));
}

// A relayed request that fails is logged with its address, the query's values masked: a token the
// page put in the address or in the GET parameters stays out of the log.
TEST(KovexRun, AFailedPageRequestLogsItsAddressWithoutTheQueryValues) {
  struct RelayCase {
    const char* name;
    Json request;
    const char* secret;
  } cases[] = {
      {"a token in the address", {{"url", "http://127.0.0.1:1/api?uid=3&access_token=relay-at-5d20e"}}, "relay-at-5d20e"},
      {"a token in the GET parameters",
       {{"url", "http://127.0.0.1:1/api"}, {"method", "GET"}, {"param", "access_token=relay-at-6e31f"}},
       "relay-at-6e31f"},
  };
  // Port 1 on the loopback address is expected to fail, so each request reaches the failure log
  // line.
  for (const RelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    KovexRun kovex(Json::array());
    kovex.run.installation.PlaceBrowserHost(
        Json{{"loginPage", Json::array({{{"command", "onH5RequestData"}, {"arguments", c.request.dump()}, {"awaitReply", true}},
                                        {{"command", "onClose"}}})}}
            .dump());
    EXPECT_TRUE(kovex.run.RunLauncher({}, std::chrono::seconds(120)).has_value()) << "the launcher did not end";
    ASSERT_EQ(kovex.HostLinesWhere("event", "PageReply").size(), 1u);
    // The logged address keeps its path and "?", but the query values are masked, so the token in
    // either place stays out of the log.
    EXPECT_TRUE(kovex.run.installation.LogContains("request error url:http://127.0.0.1:1/api?")) << "no failure line";
    EXPECT_EQ(kovex.run.SecretsInLogs({c.secret}), std::vector<std::string>());
  }
}

}  // namespace

// Whole runs of dvLauncher on the WangYou channel: the login page (the browser host stand-in,
// scripted) logs in against the account service stand-in, which checks every call's signature,
// enters the game, which the launcher installs and starts with the player's login; the game pays
// and closes, and the launcher starts again at the login page. A settings window still open when
// the game closes goes with the run, which still ends with 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/shared/page_login/page_account_cache.h"
#include "kit/channel_run.h"
#include "kit/login_page_run.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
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

// The account service: the first login is the player's, a later one is refused. Its captcha
// settings hold a status no integer type takes, which the launcher must pass over.
kit::ChannelRunSetup WangYouRunSetup(long long loginTs, const Json& verifyReply) {
  kit::ChannelRunSetup setup;
  setup.opId = "3501";
  setup.gameScript = {{"title", "WangYou game"},
                      {"commands", Json::array({{{"cmd", 264}, {"params", kPayRequest}}, {{"cmd", 409}}})}};
  setup.routes = Json::array({
      SignedServiceRoute("/sdk/v4/config", kRunAppKey,
                         Json::array({{{"body", R"({"status":0,"data":[{"key":"loginCaptchaType","value":"1"},)"
                                                R"({"key":"registerCaptchaStatus","value":1e19}]})"}}})),
      SignedServiceRoute("/sdk/v7/login", kRunAppKey,
                         Json::array({{{"body", RunLoginReply(loginTs)}}, {{"body", R"({"status":201})"}}})),
      SignedServiceRoute("/sdk/v6/verify", kRunSessionKey, Json::array({verifyReply})),
      {{"method", "POST"}, {"prefix", "/sdk/"}, {"replies", Json::array({{{"status", 401}, {"body", "unsigned"}}})}},
  });
  return setup;
}

// The page: a login that goes on only once it succeeded (else the page closes), the enter
// button's status, then entering the game.
std::string LoginPageScript() {
  const std::string login = Json{{"username", "player"}, {"password", kRunPassword}}.dump();
  return Json{{"loginPage", Json::array({{{"command", "onLogin"},
                                          {"arguments", login},
                                          {"replyHas", "player_42"},
                                          {"otherwise", Json::array({{{"command", "onClose"}}})}},
                                         {{"command", "onIntoGameStatus"}, {"awaitReply", true}},
                                         {{"command", "onIntoGame"}}})}}
      .dump();
}

class WangYouRun {
 public:
  // verifyReply: the service's reply to a verification; the login again unless given.
  explicit WangYouRun(long long loginTs, const Json& verifyReply = nullptr)
      : run(WangYouRunSetup(loginTs, verifyReply.is_null() ? Json{{"body", RunLoginReply(loginTs)}} : verifyReply)) {
    Json init = kit::ChannelRun::GameFields("3501");
    init["update_url"] = run.installation.services().url();
    init["collect_url"] = run.installation.services().url("/collect");
    init["dravo_sdk_url"] = run.installation.services().url();
    run.installation.WriteInitData(init.dump());
  }

  // The game at interior version 1, and the update service offering version 2 as the full package.
  void InstallOlderGame() {
    run.InstallGame(Json::object());
    run.installation.world.WriteFile(run.GameFolder().substr(run.installation.world.root().size() + 1) + "ver.ini",
                                     "[General]\r\nversion=1.0.0\r\nver_code=1\r\n");
    kit::ServicesProcess& services = run.installation.services();
    const std::string package = kit::ReadFile(run.installation.world.Path("services/pkg/game.zip"));
    unsigned char digest[16];
    GAMELAUNCHER::Md5Buffer(package.data(), static_cast<int>(package.size()), digest);
    char md5[33] = {};
    GAMELAUNCHER::Md5DigestToHex(digest, md5);
    const Json newer{{"code", 0},
                     {"data",
                      {{"game_id", "408"},
                       {"op_id", "3501"},
                       {"external_version", "1.0.2"},
                       {"interior_version", "2"},
                       {"url", services.url("/pkg/game.zip")},
                       {"md5", md5}}}};
    Json script = Json::parse(kit::ReadFile(services.folder() + "/script.json"));
    script["routes"].insert(script["routes"].begin(), Json{{"method", "GET"},
                                                           {"path", "/client/update"},
                                                           {"query", {{"interior_version", "1"}}},
                                                           {"replies", Json::array({{{"body", newer.dump()}}})}});
    services.SetScript(script.dump());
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

// The page's enter button tells a download for a run without the game and an update for an older
// one; either way the launcher brings the game up to date and starts it with the login.
TEST(WangYouRun, AFreshLoginStartsTheGameWithItsLoginPaysWithTheSessionAndRestartsAtTheEnd) {
  struct Case {
    const char* name;
    bool olderGameInstalled;
    const char* status;
  } cases[] = {
      {"no game", false, "{\"status\":\"download_game\"}\n"},
      {"an older game", true, "{\"status\":\"update_game\"}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WangYouRun wangyou(RunNow());
    if (c.olderGameInstalled) wangyou.InstallOlderGame();
    wangyou.run.installation.PlaceBrowserHost(LoginPageScript());
    kit::ChildProcess launcher = wangyou.run.StartLauncher();
    ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

    ASSERT_EQ(wangyou.Requests("/sdk/v7/login").size(), 2u);
    EXPECT_TRUE(wangyou.Requests("/sdk/v6/verify").empty()) << "a fresh login was verified again";
    const auto replies = wangyou.HostLinesWhere("event", "PageReply");
    ASSERT_GE(replies.size(), 2u);
    EXPECT_NE(replies[0].value("reply", "").find("player_42"), std::string::npos) << "the signed login was not taken";
    EXPECT_EQ(replies[1].value("reply", ""), c.status);
    EXPECT_EQ(wangyou.run.PackageGets(), 1) << "the game was not brought up to date";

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
}

// A host library its partner built, whose object's type is not the launcher's declaration of it:
// the player logs in, plays and pays, and the launcher starts again at the login page as with the
// project's own, in a sanitizer build too.
TEST(WangYouRun, AHostLibraryBuiltElsewhereLogsThePlayerInAndPays) {
  WangYouRun wangyou(RunNow());
  wangyou.run.installation.PlaceBrowserHostBuiltElsewhere(LoginPageScript());
  kit::ChildProcess launcher = wangyou.run.StartLauncher();
  ASSERT_EQ(launcher.Wait(std::chrono::seconds(120)), 0);  // the game closed
  ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";

  const Json params = wangyou.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "player_42");
  EXPECT_EQ(wangyou.HostLinesWhere("call", "OpenPayWnd").size(), 1u);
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

// A verification the service refuses, answers with no login, or cannot answer at all still
// starts the game, which checks its own login; the launcher logs the refusal and starts again
// at the login page when the game ends.
TEST(WangYouRun, AnOldLoginTheServiceNoLongerTakesStillStartsTheGame) {
  struct Case {
    const char* name;
    Json verifyReply;
  } cases[] = {
      {"refused", {{"body", R"({"status":5,"desc":"session expired"})"}}},
      {"no login", {{"body", "<html>maintenance</html>"}}},
      {"the service out of reach", {{"action", "reset"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WangYouRun wangyou(RunNow() - 3600, c.verifyReply);
    wangyou.run.installation.PlaceBrowserHost(LoginPageScript());
    kit::ChildProcess launcher = wangyou.run.StartLauncher();
    ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed

    EXPECT_EQ(wangyou.Requests("/sdk/v6/verify").size(), 1u);
    const Json params = wangyou.run.ReceivedParams();
    ASSERT_TRUE(params.is_object()) << "the game did not start";
    EXPECT_EQ(params.value("user_id", ""), "player_42") << "the game did not get the player's login";
    EXPECT_TRUE(wangyou.run.installation.LogContains("the login was not accepted again; the game starts all the same"));
    EXPECT_EQ(wangyou.run.SecretsInLogs({kRunPassword, kRunSessionKey, kRunToken}), std::vector<std::string>());
  }
}

TEST(WangYouRun, ALogoutBeforeAnyLoginKeepsTheCachedAccounts) {
  WangYouRun wangyou(RunNow());
  const GAMELAUNCHER::PageAccountCache cache(wangyou.run.installation.Path("cache/"), GAMELAUNCHER::kWangYouCacheKey);
  const std::string deviceId = kit::ChannelRun::GameFields("3501").value("device_id", "");
  ASSERT_TRUE(cache.WriteRecord(
      "player_9", GAMELAUNCHER::WangYouSessionRecord({"SID-9", kRunSessionKey, "player_9", kRunToken, "3"}, deviceId)));
  cache.RememberAccount("player_9", "nine", 100);
  wangyou.run.installation.PlaceBrowserHost(
      Json{{"loginPage", Json::array({{{"command", "onLogout"}, {"awaitReply", true}}, {{"command", "onClose"}}})}}
          .dump());
  EXPECT_EQ(wangyou.run.RunLauncher({}, std::chrono::seconds(60)), 999 & 0xFF);  // the exit code left as it was
  EXPECT_EQ(wangyou.HostLinesWhere("event", "PageReply").size(), 1u);
  EXPECT_EQ(cache.LastAccount(), "player_9");
  ::Json::Value record;
  cache.ReadDeviceRecord("player_9", deviceId, record);
  EXPECT_EQ(GAMELAUNCHER::CachedSessionOf(record).sequence, "3");
  EXPECT_EQ(wangyou.run.SecretsInLogs({kRunSessionKey, kRunToken}), std::vector<std::string>());
}

// The page opens the settings once the player entered the game, and the game pays and closes with
// them open: the window goes with the launcher's orderly end.
TEST(WangYouRun, TheGamesCloseWithTheSettingsWindowOpenEndsTheRunWith0) {
  WangYouRun wangyou(RunNow());
  Json page = Json::parse(LoginPageScript());
  page["loginPage"].push_back({{"command", "onSet"}});
  wangyou.run.installation.PlaceBrowserHost(page.dump());
  kit::ChildProcess launcher = wangyou.run.StartLauncher();
  ASSERT_TRUE(wangyou.RestartedAndClosed()) << "no second launcher came back to the login page";
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);  // the game closed
  EXPECT_FALSE(wangyou.HostLinesWhere("command", "onSet").empty()) << "the page never opened the settings";
}

// The page's settings: the player moves the game to another drive (the folder dialog, the question
// and the progress played by the UI driver), then switches the language; the page, loaded again in
// the new language, closes the launcher.
TEST(WangYouRun, TheSettingsWindowMovesTheGameFolderAndSwitchesTheLanguage) {
  WangYouRun wangyou(RunNow());
  kit::Installation& installation = wangyou.run.installation;
  kit::TempWorld& world = installation.world;
  Json init = kit::ChannelRun::GameFields("3501");
  init["update_url"] = installation.services().url();
  init["dravo_sdk_url"] = installation.services().url();
  init["open_auto_install_path"] = "1";
  init["dravo_sdk_flodername"] = "wyfolder";
  installation.WriteInitData(init.dump());
  wangyou.run.InstallGame(Json{{"title", "WangYou game"}});
  world.WriteFile("d/keep.txt", "");
  world.WriteFile(installation.Path("hardConfig.ini").substr(world.root().size() + 1),
                  "[GameInfo]\r\ngame_install_path=" + wangyou.run.GameFolder() + "\r\n");
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  const std::string scriptLog = world.Path("settings_script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("settings_script.xml", R"(<Script>
    <Wait window="WangYouWindowSet" control="btn_change_folder" timeout="60000"/>
    <Folder path="D:/new"/>
    <Click window="WangYouWindowSet" control="btn_change_folder"/>
    <Answer window="MigrationTips" button="btn_apply" timeout="60000"/>
    <Wait window="WangYouWindowSet" control="path_edit" text="D:/new/wyfolder/game/" timeout="60000"/>
    <Select window="WangYouWindowSet" control="lang_list" item="1"/>
    <Click window="WangYouWindowSet" control="btn_langapply"/>
  </Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
  installation.PlaceBrowserHost(Json{{"loginPage", Json::array({{{"command", "onSet"}}})},
                                     {"reloadedPage", Json::array({{{"command", "onClose"}}})}}
                                    .dump());

  EXPECT_EQ(wangyou.run.RunLauncher({}, std::chrono::seconds(120)), 999 & 0xFF);  // the exit code left as it was

  const std::vector<std::string> script = kit::WholeLines(scriptLog);
  EXPECT_NE(std::find(script.begin(), script.end(), "[script] script done"), script.end())
      << testing::PrintToString(script);
  const std::string moved = world.Path("d/new/wyfolder/game/");
  EXPECT_TRUE(std::filesystem::exists(moved + "DemoGame.exe")) << "the game was not moved";
  EXPECT_NE(kit::ReadFile(moved + "game_script.json").find("WangYou game"), std::string::npos);
  EXPECT_TRUE(kit::WaitUntil([&] { return !std::filesystem::exists(wangyou.run.GameFolder()); }))
      << "the old folder stayed";
  EXPECT_NE(kit::ReadFile(installation.Path("hardConfig.ini")).find("game_install_path=D:/new/wyfolder/game/"),
            std::string::npos);

  const auto pages = wangyou.HostLinesWhere("call", "OpenLoginPage");
  const auto reloads = wangyou.HostLinesWhere("call", "Navigate");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(reloads.size(), 1u) << "the login page was not loaded in the new language";
  EXPECT_NE(reloads[0].value("url", ""), pages[0].value("url", ""));
  EXPECT_NE(reloads[0].value("url", "").find("lang="), std::string::npos);
  EXPECT_EQ(wangyou.run.SecretsInLogs({kRunAppKey}), std::vector<std::string>());
}

// The player closes the launcher while a page request waits for its service: the request is given
// up at once and answers no one, and the launcher ends with its code well before the request's own
// time limit, whether the service answers late or never.
TEST(WangYouRun, ClosingWhileAPageRequestWaitsEndsTheLauncherAtOnce) {
  struct Case {
    const char* name;
    Json reply;
  } cases[] = {
      {"an answer 3 s late", {{"delayMs", 3000}, {"body", "late"}}},
      {"no answer", {{"action", "stall"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WangYouRun wangyou(RunNow());
    kit::ServicesProcess& services = wangyou.run.installation.services();
    Json script = Json::parse(kit::ReadFile(services.folder() + "/script.json"));
    script["routes"].insert(script["routes"].begin(),
                            Json{{"method", "GET"}, {"path", "/page/data"}, {"replies", Json::array({c.reply})}});
    services.SetScript(script.dump());
    const std::string request = Json{{"url", services.url("/page/data")}, {"method", "GET"}}.dump();
    wangyou.run.installation.PlaceBrowserHost(Json{
        {"loginPage",
         Json::array({{{"command", "onH5RequestData"}, {"arguments", request}},
                      {{"command", "onClose"}}})}}.dump());
    kit::ChildProcess launcher = wangyou.run.StartLauncher();

    ASSERT_TRUE(kit::WaitUntil([&] { return !wangyou.HostLinesWhere("command", "onH5RequestData").empty(); },
                               std::chrono::seconds(60)))
        << "the page's request never came";
    // Well below the request's 30 s: the close does not wait it out.
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(20)), 999 & 0xFF);  // the exit code left as it was
    EXPECT_TRUE(wangyou.HostLinesWhere("event", "PageReply").empty()) << "the page was answered after the close";
  }
}

}  // namespace

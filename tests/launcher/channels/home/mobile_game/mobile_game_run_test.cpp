// dvLauncher of channel 3281 as a real process on a test installation: the login page's commands
// played by the browser host stand-in, the account and anti-addiction services as signed routes of
// the services stand-in, the demo game with the parameters it received, the UI driver where the
// player closes the pay window, and the run's logs searched for secrets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "kit/local_http_server.h"
#include "kit/login_page_run.h"
#include "kit/wait.h"
#include "mobile_game_page_answers.h"

namespace {

using MgRunJson = nlohmann::json;

constexpr int kMobileGameNothingDecidedExit = 231;  // 999 as an exit status

constexpr char kRunAppKey[] = "MG-APPKEY-5d1e";
constexpr char kRunSessionKey[] = "MG-SESSIONKEY-77ab";
constexpr char kRunToken[] = "MG-TOKEN-c0ffee";
constexpr char kRunPassword[] = "MG-PASSWORD-9x";
// An old login: the game starts only after the session was verified.
constexpr char kRunLoginTs[] = "1000000000123";
constexpr char kRunFcmPath[] = "/fcm/fcm/v2/get/info";

std::string RunLoginReply(const std::string& uuid) {
  return MgRunJson{{"status", 0},
                   {"data",
                    {{"uuid", uuid},
                     {"sessionId", "MG-SID-1"},
                     {"sessionKey", kRunSessionKey},
                     {"token", kRunToken},
                     {"username", "runner"},
                     {"loginTs", kRunLoginTs}}}}
      .dump();
}

// bodies: the reply bodies in turn; an object stands for a whole reply ({"action": "reset"}).
MgRunJson RunRoute(const std::string& path, const MgRunJson& check, const MgRunJson& bodies) {
  MgRunJson replies = MgRunJson::array();
  for (const MgRunJson& body : bodies) replies.push_back(body.is_object() ? body : MgRunJson{{"body", body}});
  return {{"method", "POST"}, {"path", path}, {"replies", replies}, {check.begin().key(), check.begin().value()}};
}

MgRunJson FormSigned(const std::string& key) { return {{"formSign", {{"key", key}}}}; }

// awaitReply: the page sends its next command only once this one was answered.
MgRunJson PageCommand(const std::string& command, const MgRunJson& arguments, bool awaitReply) {
  return {{"command", command}, {"arguments", arguments.is_null() ? "" : arguments.dump()}, {"awaitReply", awaitReply}};
}

MgRunJson RunnerLogin() { return PageCommand("onLogin", {{"username", "runner"}, {"password", kRunPassword}}, true); }

struct MobileGameRunSetup {
  std::string uuid = "u-run-1";
  int isFcm = 0;
  // The replies of /V4s/login and /V4s/verify in turn (the last repeats); none: the login of uuid.
  MgRunJson logins = MgRunJson::array();
  MgRunJson verifies = MgRunJson::array();
  // The replies of /qr/check in turn (the last repeats).
  MgRunJson qrChecks = MgRunJson::array({R"({"status":1,"desc":"waiting"})", R"({"status":0,"data":{}})"});
  MgRunJson gameCommands = MgRunJson::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 409}}});
};

class MobileGameRun {
 public:
  MobileGameRun(const MobileGameRunSetup& setup, const MgRunJson& pageCommands) : run(Setup(setup)) {
    run.installation.world.WriteFile("game/app/hardConfig.ini", "[GameInfo]\nrestart_login=no\n");
    run.installation.world.SetEnv("DV_ANTI_ADDICTION_BASE_URL", run.installation.services().url("/fcm/"));
    PlacePage(pageCommands);
  }

  void PlacePage(const MgRunJson& pageCommands) const {
    run.installation.PlaceBrowserHost(MgRunJson{{"loginPage", pageCommands}}.dump());
  }

  // The answers the page got to the command.
  std::vector<std::string> PageReplies(const std::string& command) const {
    std::vector<std::string> replies;
    for (const MgRunJson& line : kit::HostLinesWhere(run, "event", "PageReply")) {
      if (line.value("command", "") == command) replies.push_back(line.value("reply", ""));
    }
    return replies;
  }

  std::vector<std::string> SecretsInLogs() const {
    return run.SecretsInLogs({kRunAppKey, kRunSessionKey, kRunToken, kRunPassword, GAMELAUNCHER::kMobileGameAntiAddictionKey});
  }

  kit::ChannelRun run;

 private:
  static kit::ChannelRunSetup Setup(const MobileGameRunSetup& mg) {
    kit::ChannelRunSetup setup;
    setup.opId = "3281";
    setup.initFields = {{"dravo_sdk_appid", "MG-APP"}, {"dravo_sdk_appkey", kRunAppKey}};
    setup.servicesFields = {{"dravo_sdk_url", "/mg"}};
    const std::string fcm = MgRunJson{{"code", "30100"}, {"data", {{{"is_fcm", mg.isFcm}}}}}.dump();
    setup.routes = MgRunJson::array(
        {RunRoute("/mg/V4s/login", FormSigned(kRunAppKey), mg.logins.empty() ? MgRunJson{RunLoginReply(mg.uuid)} : mg.logins),
         RunRoute("/mg/V4s/verify", FormSigned(kRunSessionKey),
                  mg.verifies.empty() ? MgRunJson{RunLoginReply(mg.uuid)} : mg.verifies),
         RunRoute("/mg/V4s/config", FormSigned(kRunSessionKey),
                  {R"({"status":0,"data":[{"key":"gameChargeUrl","value":"https://pay.example/?"}]})"}),
         RunRoute("/mg/qr/check", FormSigned(kRunAppKey), mg.qrChecks),
         RunRoute(kRunFcmPath, {{"tailSign", {{"key", GAMELAUNCHER::kMobileGameAntiAddictionKey}}}}, {fcm})});
    setup.gameScript = {{"commands", mg.gameCommands}, {"events_file", "events.txt"}};
    return setup;
  }
};

MgRunJson PayQrCommand(const std::string& pngUrl) {
  const MgRunJson order{{"status", 0}, {"data", {{"qrcode_id", "MG-QR-1"}, {"qrcode", {{"png", pngUrl}}}}}};
  const MgRunJson pay{{"cmd", "payqr"}, {"param", order.dump()}, {"product_name", "Gems"}, {"price", "6"}};
  return {{"cmd", 264}, {"params", pay.dump()}};
}

TEST(MobileGameRun, ALoginOnThePageGivesTheGameTheAccountAfterTheUpdate) {
  MobileGameRun mg({}, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGameStatus", nullptr, true),
                                         PageCommand("onIntoGame", nullptr, false)}));

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  EXPECT_EQ(mg.PageReplies("onLogin"), std::vector<std::string>{RunLoginReply("u-run-1")});
  const auto fcm = kit::RequestsTo(mg.run, kRunFcmPath);
  ASSERT_EQ(fcm.size(), 1u) << "no anti-addiction query";
  EXPECT_EQ(fcm[0].body.rfind("account=", 0), 0u) << fcm[0].body;
  EXPECT_TRUE(mg.run.installation.LogContains("[mobilegame hall] check Anti Addiction msg: "))
      << "the signed query was not answered";
  EXPECT_EQ(mg.PageReplies("onIntoGameStatus"), std::vector<std::string>{"{\"status\":\"download_game\"}\n"});
  EXPECT_EQ(mg.run.PackageGets(), 1) << "the game was installed first";
  const MgRunJson params = mg.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  EXPECT_EQ(params.value("user_id", ""), "u-run-1");
  EXPECT_EQ(params.value("dravo_sdk_token", ""), kRunToken);
  EXPECT_EQ(params.value("op_id", ""), "3281");
  EXPECT_TRUE(std::filesystem::exists(mg.run.installation.Path("cache/u-run-1/USER_INFO")));
  EXPECT_TRUE(mg.run.installation.LogContains("[mobilegame hall] login token timeout: 1000000000123"));
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

TEST(MobileGameRun, AQrPaymentConfirmedOnThePhoneTellsTheGameItSucceeded) {
  MobileGameRunSetup setup;
  setup.uuid = "u-run-2";
  setup.gameCommands = MgRunJson::array({{{"cmd", 257}, {"code", 0}}, PayQrCommand("http://127.0.0.1:1/qr.png"),
                                         {{"wait_event", true}}, {{"cmd", 409}}});
  MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGame", nullptr, false)}));

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  const std::vector<std::string> events = kit::WholeLines(mg.run.GameFolder() + "events.txt");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "{\t\"msg\" : \"success.\",\t\"qr_paystate\" : 0}");
  EXPECT_EQ(kit::RequestsTo(mg.run, "/mg/qr/check").size(), 2u) << "no query after the confirmation";
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

TEST(MobileGameRun, AMinorIsToldTheHoursAndNothingIsKept) {
  MobileGameRunSetup setup;
  setup.isFcm = 1;
  MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onClose", nullptr, false)}));

  EXPECT_EQ(mg.run.RunLauncher(), kMobileGameNothingDecidedExit);

  EXPECT_EQ(mg.PageReplies("onLogin"), std::vector<std::string>{GAMELAUNCHER::kMobileGameMinorReply});
  EXPECT_EQ(kit::RequestsTo(mg.run, kRunFcmPath).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(mg.run.installation.Path("cache")));
  EXPECT_FALSE(mg.run.ReceivedParams().is_object());
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

// The first run logs in, verifies the old login before the game (sequence 2 is kept); the next
// run's quick login sends the kept session and sequence, signed with the kept session key.
TEST(MobileGameRun, TheNextRunsQuickLoginVerifiesTheKeptSession) {
  MobileGameRun mg({}, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGame", nullptr, false)}));
  ASSERT_EQ(mg.run.RunLauncher(), 0);
  const size_t verifiesBefore = kit::RequestsTo(mg.run, "/mg/V4s/verify").size();

  mg.PlacePage(MgRunJson::array({PageCommand("onSmallLogin", nullptr, true), PageCommand("onClose", nullptr, false)}));
  EXPECT_EQ(mg.run.RunLauncher(), kMobileGameNothingDecidedExit);

  const auto verifies = kit::RequestsTo(mg.run, "/mg/V4s/verify");
  ASSERT_EQ(verifies.size(), verifiesBefore + 1) << "the quick login sent no signed verify";
  EXPECT_EQ(kit::MobileGameFormField(verifies.back().body, "sequence"), "2");
  EXPECT_EQ(kit::MobileGameFormField(verifies.back().body, "sessionId"), "MG-SID-1");
  EXPECT_EQ(mg.PageReplies("onSmallLogin"), std::vector<std::string>{RunLoginReply("u-run-1")});
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

TEST(MobileGameRun, AUuidThatWouldLeaveTheCacheFolderIsNoLogin) {
  MobileGameRunSetup setup;
  setup.uuid = "../x";
  MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onClose", nullptr, false)}));

  // The player closes the page without a login: nothing decided the run's end.
  EXPECT_EQ(mg.run.RunLauncher(), kMobileGameNothingDecidedExit);

  EXPECT_EQ(mg.PageReplies("onLogin"), std::vector<std::string>{RunLoginReply("../x")});
  EXPECT_FALSE(std::filesystem::exists(mg.run.installation.Path("x")));
  EXPECT_FALSE(std::filesystem::exists(mg.run.installation.Path("cache")));
  EXPECT_FALSE(mg.run.ReceivedParams().is_object());
  EXPECT_TRUE(mg.run.installation.LogContains("[mobilegame hall] login refused: "));
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

// The session's verify before the game is refused, or the service cannot answer: the game starts
// all the same with the login it had (it checks its own login), and the refusal is logged.
TEST(MobileGameRun, ARefusedOrUnansweredVerifyStillStartsTheGame) {
  struct Case {
    const char* name;
    MgRunJson verify;
  } cases[] = {
      {"refused", R"({"status":1,"data":[],"desc":"session expired"})"},
      {"the service out of reach", {{"action", "reset"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileGameRunSetup setup;
    setup.uuid = "u-run-4";
    setup.verifies = MgRunJson::array({c.verify});
    MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGame", nullptr, false)}));

    EXPECT_EQ(mg.run.RunLauncher(), 0);

    EXPECT_EQ(kit::RequestsTo(mg.run, "/mg/V4s/verify").size(), 1u);
    const MgRunJson params = mg.run.ReceivedParams();
    ASSERT_TRUE(params.is_object()) << "the game did not start";
    EXPECT_EQ(params.value("user_id", ""), "u-run-4");
    EXPECT_EQ(params.value("dravo_sdk_token", ""), kRunToken);
    EXPECT_EQ(kit::HostLinesWhere(mg.run, "call", "OpenLoginPage").size(), 1u) << "the login page opened again";
    EXPECT_TRUE(mg.run.installation.LogContains(
        "[mobilegame hall] the session was not accepted again; the game starts all the same."));
    EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
  }
}

// The player closes the pay window while its code is shown and the phone has not paid: the game
// hears of the cancel alone, and the poll ends with it.
TEST(MobileGameRun, ClosingThePayWindowDuringThePollCancelsThePayment) {
  kit::LocalHttpServer images;
  images.server().Get("/qr.png", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("PNG-BYTES", "image/png");
  });
  images.Start();
  MobileGameRunSetup setup;
  setup.uuid = "u-run-3";
  // The game stays on past the cancel for more than two of the poll's intervals: a poll still
  // running would query on (up to the confirming reply).
  setup.gameCommands = MgRunJson::array({{{"cmd", 257}, {"code", 0}},
                                         PayQrCommand(images.url("/qr.png")),
                                         {{"wait_event", true}},
                                         {{"cmd", 409}, {"delay_ms", 7000}}});
  MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGame", nullptr, false)}));
  kit::TempWorld& world = mg.run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
    <Wait window="QRPayInfoWndClass" control="qrshow_ctrl" timeout="60000"/>
    <Click window="QRPayInfoWndClass" control="closebtn"/>
  </Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  const std::vector<std::string> events = kit::WholeLines(mg.run.GameFolder() + "events.txt");
  EXPECT_EQ(events, std::vector<std::string>{"{\t\"msg\" : \"user cancels payment!\",\t\"qr_paystate\" : 100}"});
  EXPECT_EQ(images.requests().size(), 1u);
  EXPECT_LE(kit::RequestsTo(mg.run, "/mg/qr/check").size(), 1u) << "the poll went on after the cancel";
  EXPECT_TRUE(mg.run.installation.LogContains("[Mobile Channel QRPayInfoWnd] click closebtn! "));
  for (const auto& entry : std::filesystem::directory_iterator(world.Path("tmp"))) {
    EXPECT_EQ(entry.path().filename().string().find("_qrpayinfo_"), std::string::npos)
        << "the code's image was left behind: " << entry.path();
  }
  EXPECT_EQ(mg.SecretsInLogs(), std::vector<std::string>{});
}

// The code's image goes to the shared temp folder under a name no one can foresee: links planted
// at the names the image once took (game, time) are not written through.
TEST(MobileGameRun, TheQrImageIsANewFileNoPlantedLinkLeadsElsewhere) {
  kit::LocalHttpServer images;
  images.server().Get("/qr.png", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("PNG-BYTES", "image/png");
  });
  images.Start();
  MobileGameRunSetup setup;
  setup.uuid = "u-run-5";
  setup.gameCommands = MgRunJson::array({{{"cmd", 257}, {"code", 0}}, PayQrCommand(images.url("/qr.png")),
                                         {{"wait_event", true}}, {{"cmd", 409}}});
  MobileGameRun mg(setup, MgRunJson::array({RunnerLogin(), PageCommand("onIntoGame", nullptr, false)}));
  kit::TempWorld& world = mg.run.installation.world;
  const std::string outside = world.WriteFile("outside.txt", "not the image");
  const long long now = static_cast<long long>(std::time(nullptr));
  for (long long second = now - 5; second <= now + 600; ++second) {
    const std::string planted = world.Path("tmp/3281_408_qrpayinfo_" + std::to_string(second) + ".png");
    ASSERT_EQ(::symlink(outside.c_str(), planted.c_str()), 0) << planted;
  }
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
    <Wait window="QRPayInfoWndClass" control="qrshow_ctrl" timeout="60000"/>
    <Click window="QRPayInfoWndClass" control="closebtn"/>
  </Script>)"));

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  EXPECT_EQ(images.requests().size(), 1u);
  EXPECT_EQ(kit::ReadFile(outside), "not the image");
  EXPECT_TRUE(mg.run.installation.LogContains("[Mobile Channel QRPayInfoWnd] click closebtn! "));
}

// The player closes the launcher while the enter button's status query waits for an update service
// that never answers: the query is given up at once, the page is not answered, and the launcher
// ends well before the query's own time limit.
TEST(MobileGameRun, ClosingWhileTheStatusQueryWaitsEndsTheLauncherAtOnce) {
  MobileGameRun mg(
      {}, MgRunJson::array({PageCommand("onIntoGameStatus", nullptr, false), PageCommand("onClose", nullptr, false)}));
  mg.run.InstallGame(MgRunJson::object());
  mg.run.installation.world.WriteFile(
      mg.run.GameFolder().substr(mg.run.installation.world.root().size() + 1) + "ver.ini",
      "[General]\r\nversion=1.0.0\r\nver_code=1\r\n");
  kit::ServicesProcess& services = mg.run.installation.services();
  MgRunJson script = MgRunJson::parse(kit::ReadFile(services.folder() + "/script.json"));
  script["routes"].insert(
      script["routes"].begin(),
      MgRunJson{{"method", "GET"}, {"path", "/client/update"}, {"replies", MgRunJson::array({{{"action", "stall"}}})}});
  services.SetScript(script.dump());
  kit::ChildProcess launcher = mg.run.StartLauncher();

  ASSERT_TRUE(kit::WaitUntil([&] { return !kit::HostLinesWhere(mg.run, "command", "onIntoGameStatus").empty(); },
                             std::chrono::seconds(60)))
      << "the page never asked";
  // Well below the query's 30 s: the close does not wait it out.
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(20)), kMobileGameNothingDecidedExit);
  EXPECT_TRUE(mg.PageReplies("onIntoGameStatus").empty()) << "the page was answered after the close";
}

}  // namespace

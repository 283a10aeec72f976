// dvLauncher of channel 3281 as a real process on a test installation: the login page's commands
// played by the browser host stand-in, the account service as signed routes of the services
// stand-in, the demo game with the parameters it received, and the run's logs searched for secrets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/wait.h"

namespace {

using MgRunJson = nlohmann::json;

// The launcher's code for a run that nothing decided; a process exit status keeps only the low
// eight bits of 999, and 999 − 3 × 256 = 231.
constexpr int kMobileGameNothingDecidedExit = 231;  // 999 as an exit status

// Each secret is a distinct literal, so SecretsInLogs can look for it verbatim. The app key signs
// the login and QR-check routes. The session key, which the login reply hands out, signs verify
// and config.
constexpr char kRunAppKey[] = "MG-APPKEY-5d1e";
constexpr char kRunSessionKey[] = "MG-SESSIONKEY-77ab";
constexpr char kRunToken[] = "MG-TOKEN-c0ffee";
constexpr char kRunPassword[] = "MG-PASSWORD-9x";
// An old login: the game starts only after the session was verified.
constexpr char kRunLoginTs[] = "1000000000123";

// The uuid is the only part that changes. The same body answers both /V4s/login and /V4s/verify,
// and the page must receive it unchanged as its onLogin reply.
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

// The path is prefixed with the "/mg" base that servicesFields gives the channel. The route
// answers only a request whose md5 sign over its sorted fields matches key, and it has body as its
// single reply.
MgRunJson RunRoute(const std::string& path, const std::string& key, const std::string& body) {
  return {{"method", "POST"},
          {"path", "/mg" + path},
          {"md5Sign", {{"over", "sortedFields"}, {"key", key}}},
          {"replies", MgRunJson::array({{{"body", body}}})}};
}

// A null arguments value is sent as an empty string, not as the text "null". Any other value is
// sent as its JSON text. afterReplies is added only when positive, so the first command, given 0,
// carries no such field.
MgRunJson PageCommand(const std::string& command, const MgRunJson& arguments, int afterReplies) {
  MgRunJson step{{"command", command}, {"arguments", arguments.is_null() ? "" : arguments.dump()}};
  if (afterReplies > 0) step["afterReplies"] = afterReplies;
  return step;
}

// Everything the run needs is placed before the test calls RunLauncher. By default the game runs
// two commands.
class MobileGameRun {
 public:
  MobileGameRun(const std::string& uuid, const MgRunJson& pageCommands,
                const MgRunJson& gameCommands = MgRunJson::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 409}}}))
      : run(Setup(uuid, gameCommands)) {
    run.installation.world.WriteFile("game/app/hardConfig.ini", "[GameInfo]\nrestart_login=no\n");
    run.installation.PlaceBrowserHost(MgRunJson{{"loginPage", pageCommands}}.dump());
  }

  // The answers the page got to the command.
  std::vector<std::string> PageReplies(const std::string& command) const {
    // Replies are kept in the order the host logged them. The result is empty when the command got
    // no answer and has several entries when it was answered more than once.
    std::vector<std::string> replies;
    for (const std::string& line : run.installation.BrowserHostCalls()) {
      const MgRunJson record = MgRunJson::parse(line, nullptr, false);
      if (record.value("event", "") == "PageReply" && record.value("command", "") == command) {
        replies.push_back(record.value("reply", ""));
      }
    }
    return replies;
  }

  kit::ChannelRun run;

 private:
  static kit::ChannelRunSetup Setup(const std::string& uuid, const MgRunJson& gameCommands) {
    kit::ChannelRunSetup setup;
    setup.opId = "3281";
    setup.initFields = {{"dravo_sdk_appid", "MG-APP"}, {"dravo_sdk_appkey", kRunAppKey}};
    setup.servicesFields = {{"dravo_sdk_url", "/mg"}};
    // The order of routes and keys follows the login. The login and qr/check routes are checked
    // with the app key. Verify and config are checked with the sessionKey that the login reply
    // itself carries.
    setup.routes = MgRunJson::array({RunRoute("/V4s/login", kRunAppKey, RunLoginReply(uuid)),
                                RunRoute("/V4s/verify", kRunSessionKey, RunLoginReply(uuid)),
                                RunRoute("/V4s/config", kRunSessionKey,
                                         R"({"status":0,"data":[{"key":"gameChargeUrl","value":"https://pay.example/?"}]})"),
                                RunRoute("/qr/check", kRunAppKey, R"({"status":1,"desc":"waiting"})")});
    // The pay code is confirmed at the second status query.
    setup.routes.back()["replies"] =
        MgRunJson::array({{{"body", R"({"status":1,"desc":"waiting"})"}}, {{"body", R"({"status":0,"data":{}})"}}});
    // The game writes the events it receives to events.txt in its folder, where the QR test reads
    // them through GameFolder().
    setup.gameScript = {{"commands", gameCommands}, {"events_file", "events.txt"}};
    return setup;
  }
};

TEST(MobileGameLauncherProcess, ALoginOnThePageGivesTheGameTheAccountAfterTheUpdate) {
  const MgRunJson login{{"username", "runner"}, {"password", kRunPassword}};
  // Commands after the first wait for one reply each, so the status query follows the login's
  // answer.
  MobileGameRun mg("u-run-1", MgRunJson::array({PageCommand("onLogin", login, 0), PageCommand("onIntoGameStatus", nullptr, 1),
                                           PageCommand("onIntoGame", nullptr, 1)}));

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  EXPECT_EQ(mg.PageReplies("onLogin"), std::vector<std::string>{RunLoginReply("u-run-1")});
  // The game is not yet installed, so the status reply asks for a download, and the single package
  // fetch below confirms the install came first.
  EXPECT_EQ(mg.PageReplies("onIntoGameStatus"), std::vector<std::string>{"{\"status\":\"download_game\"}\n"});
  EXPECT_EQ(mg.run.PackageGets(), 1) << "the game was installed first";
  const MgRunJson params = mg.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  EXPECT_EQ(params.value("user_id", ""), "u-run-1");
  EXPECT_EQ(params.value("dravo_sdk_token", ""), kRunToken);
  EXPECT_EQ(params.value("op_id", ""), "3281");
  EXPECT_TRUE(std::filesystem::exists(mg.run.installation.Path("cache/u-run-1/USER_INFO")));
  // The launcher logs the login's loginTs, 1000000000123, as the token timeout.
  EXPECT_TRUE(mg.run.installation.LogContains("[mobilegame hall] login token timeout: 1000000000123"));
  // An empty vector means none of the four secrets appears in any of the run's logs.
  EXPECT_EQ(mg.run.SecretsInLogs({kRunAppKey, kRunSessionKey, kRunToken, kRunPassword}), std::vector<std::string>{});
}

TEST(MobileGameLauncherProcess, AQrPaymentConfirmedOnThePhoneTellsTheGameItSucceeded) {
  const MgRunJson order{{"status", 0}, {"data", {{"qrcode_id", "MG-QR-1"}, {"qrcode", {{"png", "http://127.0.0.1:1/qr.png"}}}}}};
  // The payqr order is passed as a JSON string inside the game's params string, so it is
  // serialized twice.
  const MgRunJson pay{{"cmd", "payqr"}, {"param", order.dump()}, {"product_name", "Gems"}, {"price", "6"}};
  MobileGameRun mg("u-run-2",
                   MgRunJson::array({PageCommand("onLogin", MgRunJson{{"username", "runner"}, {"password", kRunPassword}}, 0),
                                     PageCommand("onIntoGame", nullptr, 1)}),
                   MgRunJson::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 264}, {"params", pay.dump()}},
                                     {{"wait_event", true}}, {{"cmd", 409}}}));

  EXPECT_EQ(mg.run.RunLauncher(), 0);

  // The single line is the event the launcher sent after the confirming reply, with qr_paystate 0.
  const std::vector<std::string> events = kit::WholeLines(mg.run.GameFolder() + "events.txt");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "{\t\"msg\" : \"success.\",\t\"qr_paystate\" : 0}");
  // 2 checks = one waiting reply + the confirmation. A third would show the poll going on after
  // success.
  int checks = 0;
  for (const kit::ServicesRequest& request : mg.run.installation.services().requests()) {
    if (request.path == "/mg/qr/check") ++checks;
  }
  EXPECT_EQ(checks, 2) << "no query after the confirmation";
  EXPECT_EQ(mg.run.SecretsInLogs({kRunAppKey, kRunSessionKey, kRunToken, kRunPassword}), std::vector<std::string>{});
}

TEST(MobileGameLauncherProcess, AUuidThatWouldLeaveTheCacheFolderIsNoLogin) {
  // "../x" would make cache/../x resolve to the installation's own x folder.
  MobileGameRun mg("../x", MgRunJson::array({PageCommand("onLogin", MgRunJson{{"username", "u"}, {"password", kRunPassword}}, 0),
                                        PageCommand("onClose", nullptr, 1)}));

  // The player closes the page without a login: nothing decided the run's end.
  EXPECT_EQ(mg.run.RunLauncher(), kMobileGameNothingDecidedExit);

  // The page still gets the service's reply unchanged; the refusal happens in the launcher after
  // it.
  EXPECT_EQ(mg.PageReplies("onLogin"), std::vector<std::string>{RunLoginReply("../x")});
  // Neither x nor cache exists, so nothing was written under the refused uuid, and the game never
  // received parameters.
  EXPECT_FALSE(std::filesystem::exists(mg.run.installation.Path("x")));
  EXPECT_FALSE(std::filesystem::exists(mg.run.installation.Path("cache")));
  EXPECT_FALSE(mg.run.ReceivedParams().is_object());
  EXPECT_TRUE(mg.run.installation.LogContains("[mobilegame hall] login refused: "));
  EXPECT_EQ(mg.run.SecretsInLogs({kRunAppKey, kRunSessionKey, kRunToken, kRunPassword}), std::vector<std::string>{});
}

}  // namespace

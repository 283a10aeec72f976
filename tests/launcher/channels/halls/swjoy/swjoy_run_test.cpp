// Whole runs of a Swjoy hall launcher: dvLauncher as a real process on the kit's installation, the
// hall's window, the exchange route of the services stand-in, the demo game, and a person who sees
// the OAuth2 page land on the redirect. The secrets of each run are searched for in its logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kRunToken[] = "RUNTOKEN-91c3";
constexpr char kRunCode[] = "RUNCODE-5d08";
constexpr char kRunSign[] = "RUNSIGN-e2aa";
constexpr int kRunGameClosed = 0;
constexpr int kRunInitFailed = 151;

// A Swjoy launcher whose game verifies the player and closes, with the exchange's reply.
struct SwjoyRun {
  explicit SwjoyRun(const std::string& exchangeReply)
      : run([&] {
          kit::ChannelRunSetup setup;
          setup.opId = "90";
          setup.gameScript = {{"commands", Json::array({{{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}})}};
          setup.routes = Json::array({{{"method", "GET"},
                                       {"path", "/sw/login"},
                                       {"query", {{"op_id", "90"}, {"code", kRunCode}}},
                                       {"replies", Json::array({{{"body", exchangeReply}}})}}});
          return kit::ChannelRun(setup);
        }()),
        hall(run.installation.world.Path("hall")) {
    kit::Installation& installation = run.installation;
    Json init = kit::ChannelRun::GameFields("90");
    init["update_url"] = installation.services().url();
    init["collect_url"] = installation.services().url("/collect");
    init["main_domain"] = installation.services().url("/sw/login");
    installation.WriteInitData(init.dump());
    installation.WriteCustomData(
        Json{{"wnd_title", "Demo game launcher"}, {"login_page_url", "https://passport.swjoy.com/oauth2/authorize"}}
            .dump());
  }

  // The person waits for the page, which lands on the redirect; then the steps given.
  void PlayLogin(const std::string& moreSteps = "") {
    kit::TempWorld& world = run.installation.world;
    world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", std::string(R"(<Script>
      <Wait window="SWLoginWnd" control="ActiveXIE" timeout="60000"/>
      <Complete window="SWLoginWnd" control="ActiveXIE"
                url="https://passport.swjoy.com/oauth2/5686/?code=)") + kRunCode +
                                                                       R"(&amp;state=s"/>
      )" + moreSteps + "</Script>"));
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", ScriptLog());
  }
  std::string ScriptLog() const { return run.installation.world.Path("script.log"); }

  // The hall's line with the token entries given.
  std::optional<int> Launch(const std::vector<std::string>& tokenEntries = {std::string("--token=") + kRunToken}) {
    std::vector<std::string> args = {"--winid=" + hall.winId()};
    args.insert(args.end(), tokenEntries.begin(), tokenEntries.end());
    args.push_back("--serverid=3");
    return run.RunLauncher(args);
  }

  kit::ChannelRun run;
  kit::HallWindowProcess hall;
};

std::string RunReply(int code) {
  return "{\"code\":" + std::to_string(code) +
         ",\"data\":{\"loginResultJson\":{\"logininfo\":{\"account\":\"run-player\"}},\"sign\":\"" + kRunSign + "\"}}";
}

TEST(SwjoyRun, TheRedirectsCodeIsExchangedTheGameGetsTheAccountAndTheHallHearsOfTheVerifyAndTheExit) {
  SwjoyRun swjoy(RunReply(1));
  swjoy.PlayLogin();

  EXPECT_EQ(swjoy.Launch(), kRunGameClosed);

  const Json params = swjoy.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  EXPECT_EQ(params.value("user_id", Json()), kRunCode);
  EXPECT_EQ(params.value("sw_account", Json()), "run-player");
  const Json swMsg = Json::parse(params.value("sw_msg", std::string()), nullptr, false);
  EXPECT_EQ(swMsg.value("sign", Json()), kRunSign);
  EXPECT_EQ(params.value("op_id", Json()), "90");

  ASSERT_TRUE(swjoy.hall.WaitForCopyData(2));
  const std::vector<Json> records = swjoy.hall.CopyData();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], 2) << "the token once the game verified the player";
  EXPECT_EQ(records[0]["text"], kRunToken);
  EXPECT_EQ(records[1]["type"], 1) << "the exit after the login";
  EXPECT_EQ(records[1]["text"], "1");

  EXPECT_TRUE(swjoy.run.installation.LogContains("[2144game hall] on action succ. "));
  EXPECT_EQ(swjoy.run.SecretsInLogs({kRunToken, kRunCode, kRunSign}, {swjoy.ScriptLog()}), std::vector<std::string>{});
}

TEST(SwjoyRun, AnExchangeTheServerRefusesShowsTheFailureEndsWith151AndTellsTheHall) {
  SwjoyRun swjoy(RunReply(0));
  swjoy.PlayLogin(kit::AnswerNoticeOkSteps());

  EXPECT_EQ(swjoy.Launch(), kRunInitFailed);

  EXPECT_FALSE(swjoy.run.ReceivedParams().is_object()) << "no game without an account";
  ASSERT_TRUE(swjoy.hall.WaitForCopyData(1));
  const std::vector<Json> records = swjoy.hall.CopyData();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["type"], 1);
  const std::vector<std::string> script = kit::WholeLines(swjoy.ScriptLog());
  bool failureShown = false;
  for (const std::string& line : script) {
    failureShown |= line.find("the box showed \"Warning\" \"Account login failed...\" [OK]") != std::string::npos;
  }
  EXPECT_TRUE(failureShown) << "the failure box was answered";
  EXPECT_FALSE(swjoy.run.installation.LogContains("Program initialization failed")) << "159 keeps the core's box away";
  EXPECT_EQ(swjoy.run.SecretsInLogs({kRunToken, kRunCode, kRunSign}, {swjoy.ScriptLog()}), std::vector<std::string>{});
}

// Tokens spelt as the hall was seen to spell them: the start goes on (without a token) to the game,
// and no file the run leaves (its log, its debugger output, the hall's records) shows them.
TEST(SwjoyRun, AMisspeltTokenOrTheAppSecretReachesNoFileInTheClear) {
  struct TokenCase {
    const char* name;
    std::vector<std::string> tokenEntries;
    std::vector<std::string> tokens;
  };
  const TokenCase cases[] = {
      {"tokens after their entries' separators",
       {"token=", "SWVAL-next-6b1", "-token:", "SWVAL-next-7c2"},
       {"SWVAL-next-6b1", "SWVAL-next-7c2"}},
      {"= alone", {"token", "=", "SWVAL-alone-8d3"}, {"SWVAL-alone-8d3"}},
      {"joined by a dash", {"--token-SWVAL-dash-9e4"}, {"SWVAL-dash-9e4"}},
      {"a doubled separator", {"--token==", "SWVAL-doubled-a15"}, {"SWVAL-doubled-a15"}},
      // The 2144 halls' app secret, which Swjoy reads too.
      {"the app secret", {"--fcext=SWVAL-app-b26"}, {"SWVAL-app-b26"}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SwjoyRun swjoy(RunReply(1));
    swjoy.run.KeepDebugOutput();
    swjoy.PlayLogin();

    EXPECT_EQ(swjoy.Launch(c.tokenEntries), kRunGameClosed);

    EXPECT_TRUE(swjoy.run.installation.LogContains("[2144game lobby channel] handle args:")) << "no line to search";
    EXPECT_EQ(swjoy.run.SecretsInWorld(c.tokens), std::vector<std::string>());
  }
}

}  // namespace

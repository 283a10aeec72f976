// dvLauncher of channel 3361 as a real process on a test installation: a scripted person on the
// GuangFan login page, the code exchange as a route of the services stand-in, the demo game with
// the parameters it received, the pages the shell was asked to open and the run's logs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "channels/halls/guangfan/guangfan_settings.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/init_data.h"
#include "kit/wait.h"

namespace {

using Json = nlohmann::json;

constexpr int kGameClosedExit = 0;
constexpr int kInitFailedExit = 151;
constexpr char kRunCode[] = "GFCODE-e7a41b";
constexpr char kRunToken[] = "GFRUN-TOKEN-33f0";
constexpr char kRunAccount[] = "gf_run_player";

const Json kRunLoginData = {{"loginResultJson", {{"logininfo", {{"account", kRunAccount}}}}}, {"channel", "gf"}};

Json RunExchangeRoute(const Json& answer) {
  return {{"method", "GET"},
          {"path", "/micro-login"},
          {"query", {{"code", kRunCode}, {"op_id", "3361"}, {"game_id", "408"}, {"server_id", "s7"}}},
          {"replies", Json::array({{{"body", answer.dump()}}})}};
}

// A launcher of channel 3361 whose login lands with the code, the exchange answering with answer;
// the steps after the landing are the person's too.
class GuangFanRun {
 public:
  GuangFanRun(const Json& answer, const std::string& stepsAfterLanding, const Json& gameScript = Json::object())
      : run(Setup(answer, gameScript)) {
    kit::WriteGfChannel(run.installation.appDir(), Prefix() + "?from=launcher");
    kit::TempWorld& world = run.installation.world;
    world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
      <Wait window="GFLoginWnd" control="ActiveXIE" timeout="60000"/>
      <Complete window="GFLoginWnd" control="ActiveXIE" url=")" + Prefix() +
                                                                       "?code=" + kRunCode + R"(&amp;state=1"/>
      )" + stepsAfterLanding + "</Script>"));
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", ScriptLog());
  }

  static std::string Prefix() { return GAMELAUNCHER::GuangFanLoginPrefix(); }
  std::string ScriptLog() const { return run.installation.world.Path("script.log"); }
  std::vector<std::string> ScriptLines() const { return kit::WholeLines(ScriptLog()); }
  bool Reported(const char* event) const {
    const std::vector<std::string> events = run.installation.ReportedEvents();
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  kit::ChannelRun run;

 private:
  static kit::ChannelRunSetup Setup(const Json& answer, const Json& gameScript) {
    kit::ChannelRunSetup setup;
    setup.opId = "3361";
    setup.servicesFields = {{"main_domain", "/"}};
    setup.routes = Json::array({RunExchangeRoute(answer)});
    setup.gameScript = gameScript;
    return setup;
  }
};

TEST(GuangFanRun, ACodeExchangedGivesTheGameItsLoginDataTokenAndAccount) {
  GuangFanRun gf({{"code", 0}, {"data", {{"token", kRunToken}, {"login_data", kRunLoginData}}}}, "",
                 {{"commands", Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 409}}})}});

  EXPECT_EQ(gf.run.RunLauncher(), kGameClosedExit);

  const Json params = gf.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  EXPECT_EQ(Json::parse(params.value("sw_msg", "")), kRunLoginData);
  EXPECT_EQ(params.value("sw_account", ""), kRunAccount);
  EXPECT_EQ(params.value("user_id", ""), kRunAccount);
  EXPECT_EQ(params.value("dravo_sdk_token", ""), kRunToken);
  EXPECT_EQ(params.value("op_id", ""), "3361");
  EXPECT_FALSE(params.contains("user_key"));

  EXPECT_TRUE(gf.Reported("80301"));
  EXPECT_FALSE(gf.Reported("80302"));
  EXPECT_TRUE(gf.run.installation.LogContains("[gfgame hall DocumentComplete] web login end:"));
  EXPECT_TRUE(gf.run.installation.LogContains("[game hall] on action succ. "));
  EXPECT_EQ(gf.run.SecretsInLogs({kRunCode, kRunToken}, {gf.ScriptLog()}), std::vector<std::string>{});
}

// The page of a 211155 answer opens as every game address does: an http or https page (a fully
// encoded one decoded once), nothing else. The page that must not open is asked for first: a link
// it wrongly opened would be recorded before the others', which are waited for.
TEST(GuangFanRun, AnAnswerThatNamesAPageOpensItWhenItIsAWebPage) {
  GuangFanRun local({{"code", 211155}, {"data", "file:///C:/Windows/notepad.exe"}}, "");
  EXPECT_EQ(local.run.RunLauncher(), kInitFailedExit);
  EXPECT_TRUE(local.Reported("80302"));
  EXPECT_EQ(local.run.SecretsInLogs({kRunCode}, {local.ScriptLog()}), std::vector<std::string>{});

  struct PageCase {
    const char* name;
    const char* page;
    const char* opened;
  } cases[] = {
      {"http", "http://gf.example/verify?plain=1", "http://gf.example/verify?plain=1"},
      {"https", "https://gf.example/verify?secure=1", "https://gf.example/verify?secure=1"},
      {"encoded", "https%3A%2F%2Fgf.example%2Fverify%3Fenc%3D1", "https://gf.example/verify?enc=1"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    GuangFanRun gf({{"code", 211155}, {"data", c.page}}, "");
    // The runs share no folder: each run's links go to its own record.
    EXPECT_EQ(gf.run.RunLauncher(), kInitFailedExit);
    ASSERT_TRUE(kit::WaitUntil([&] { return !gf.run.OpenedLinks().empty(); }, std::chrono::seconds(30)));
    // Whether the launcher's log had ended when the shell's handler ran does not matter here.
    const std::vector<std::string> links = gf.run.OpenedLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].substr(links[0].find(' ', links[0].find(' ') + 1) + 1), c.opened);
  }
  EXPECT_EQ(local.run.OpenedLinks(), std::vector<std::string>{});
}

TEST(GuangFanRun, ACodeAnsweredAsTextShowsTheFailureBoxThenEndsWith151) {
  GuangFanRun gf({{"code", "0"}, {"data", {{"token", kRunToken}, {"login_data", kRunLoginData}}}},
                 kit::AnswerNoticeOkSteps());

  EXPECT_EQ(gf.run.RunLauncher(), kInitFailedExit);

  const std::vector<std::string> lines = gf.ScriptLines();
  const auto box = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("[script] step 4: the box showed", 0) == 0;
  });
  ASSERT_NE(box, lines.end()) << "no box was answered";
  EXPECT_NE(box->find("Account login failed..."), std::string::npos) << *box;
  EXPECT_EQ(lines.back(), "[script] script done");
  EXPECT_TRUE(gf.Reported("80302"));
  EXPECT_TRUE(gf.run.installation.LogContains("[game hall] from web login ret data("));
  EXPECT_EQ(gf.run.SecretsInLogs({kRunCode, kRunToken}, {gf.ScriptLog()}), std::vector<std::string>{});
}

}  // namespace

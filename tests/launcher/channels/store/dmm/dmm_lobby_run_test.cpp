// Whole runs of channel 3166: dvLauncher as the DMM game player starts it, beside the services and
// the demo game. The game gets the viewer id and the one-time token; a person answers the purchase
// asks, also those without their points (cancel sends nothing, OK sends "payOk"), and the
// insufficient-points box (cancel opens nothing, OK the DMM points page), and the game's end ends
// the launcher with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "channels/store/dmm/dmm_settings.h"
#include "kit/channel_run.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kDmmRunToken[] = "dmm-token-4e81a0";
// The styled form the game gets (one member a line, three-space indentation), as the game's
// events file holds it: with a line end of its own.
constexpr char kPayOkEvent[] = "{\n   \"cmd\" : \"payOk\",\n   \"info\" : \"\"\n}\n\n";

Json PayAsk(const std::string& params) { return {{"cmd", 272}, {"action", "pay_ask"}, {"params", params}}; }

// Waits for the box whose content is the text, then clicks the button.
std::string AnswerBox(const std::string& content, const std::string& button) {
  return R"(<Wait window="MsgBoxWnd" control="content" text=")" + content + R"(" timeout="60000"/>
    <Answer window="MsgBoxWnd" button=")" + button + R"("/>
    )";
}

bool ScriptLogHas(const std::string& path, const std::string& text) {
  const std::vector<std::string> lines = kit::WholeLines(path);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(DmmLobbyRun, TheGameGetsTheTokenAndThePlayerAnswersThePurchaseAndRechargeBoxes) {
  kit::ChannelRunSetup setup;
  setup.opId = "3166";
  // The update check installs the game from the services' package, with this script.
  setup.gameScript = {{"events_file", "events.txt"},
                   {"stay_open", true},
                   {"on_close", Json::array({{{"cmd", 409}}})},
                   {"commands", Json::array({PayAsk("100|https%3A%2F%2Fgame.test%2Fa"),
                                             PayAsk("250|https%3A%2F%2Fgame.test%2Fb"),
                                             {{"wait_event", true}},
                                             {{"cmd", 290}, {"code", -1}},
                                             {{"cmd", 290}, {"code", -1}},
                                             {{"cmd", 290}, {"code", 1}}})}};
  kit::ChannelRun run(setup);
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  const std::string recharge = "cause:Insufficient DMM points. Go to recharge?";
  world.SetEnv("DV_DUILIB_SCRIPT",
               world.WriteFile("script.xml", "<Script>\n    " +
                                                 AnswerBox("Purchase with [100] DMM points?", "btn_cancle") +
                                                 AnswerBox("Purchase with [250] DMM points?", "btn_apply") +
                                                 AnswerBox(recharge, "btn_cancle") + AnswerBox(recharge, "btn_apply") +
                                                 AnswerBox("payment successful", "btn_apply") + "</Script>"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  kit::ChildProcess launcher = run.StartLauncher({"/viewer_id=123", std::string("/onetime_token=") + kDmmRunToken});
  EXPECT_TRUE(kit::WaitUntil([&] { return ScriptLogHas(scriptLog, "payment successful"); }, std::chrono::seconds(90)))
      << "the boxes were not all shown:\n" << kit::ReadFile(scriptLog);
  PostMessageW(FindWindowW(L"DvDemoGameWindow", nullptr), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  const Json params = run.ReceivedParams();
  EXPECT_EQ(params.value("viewer_id", ""), "123");
  EXPECT_EQ(params.value("onetime_token", ""), kDmmRunToken);
  EXPECT_EQ(params.value("pf", ""), "dmmgame");
  EXPECT_EQ(kit::ReadFile(run.GameFolder() + "events.txt"), kPayOkEvent) << "one payOk, for the accepted ask only";
  // The shell's handler runs as a process of its own, and may record after the launcher ended.
  ASSERT_TRUE(kit::WaitUntil([&] { return !run.OpenedLinks().empty(); }, std::chrono::seconds(30)));
  const std::vector<std::string> links = run.OpenedLinks();
  ASSERT_EQ(links.size(), 1u) << "the recharge page opens once, for OK only";
  EXPECT_NE(links[0].find(GAMELAUNCHER::kDmmPointsPurchasePage), std::string::npos) << links[0];
  EXPECT_EQ(run.SecretsInLogs({kDmmRunToken}), std::vector<std::string>());
}

// Asks without points, or without their two fields, show empty brackets and still let the player
// decide: cancel sends nothing, OK sends "payOk". (An ask with points between them keeps the two
// like boxes apart for the scripted person.)
TEST(DmmLobbyRun, AnAskWithoutItsPointsShowsEmptyBracketsAndThePlayerDecides) {
  kit::ChannelRunSetup setup;
  setup.opId = "3166";
  setup.gameScript = {{"events_file", "events.txt"},
                      {"stay_open", true},
                      {"on_close", Json::array({{{"cmd", 409}}})},
                      {"commands", Json::array({PayAsk("|x"), PayAsk("7|a"), PayAsk("100|x|y")})}};
  kit::ChannelRun run(setup);
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  const std::string empty = "Purchase with [] DMM points?";
  world.SetEnv("DV_DUILIB_SCRIPT",
               world.WriteFile("script.xml", "<Script>\n    " + AnswerBox(empty, "btn_cancle") +
                                                 AnswerBox("Purchase with [7] DMM points?", "btn_cancle") +
                                                 AnswerBox(empty, "btn_apply") + "</Script>"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
  const std::string events = run.GameFolder() + "events.txt";

  kit::ChildProcess launcher = run.StartLauncher({"/viewer_id=123", std::string("/onetime_token=") + kDmmRunToken});
  EXPECT_TRUE(kit::WaitUntil([&] { return !kit::ReadFile(events).empty(); }, std::chrono::seconds(90)))
      << "no payOk reached the game:\n"
      << kit::ReadFile(scriptLog);
  PostMessageW(FindWindowW(L"DvDemoGameWindow", nullptr), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  EXPECT_TRUE(ScriptLogHas(scriptLog, "script done")) << kit::ReadFile(scriptLog);
  EXPECT_EQ(kit::ReadFile(events), kPayOkEvent) << "one payOk, for the accepted ask only";
  EXPECT_EQ(run.SecretsInLogs({kDmmRunToken}), std::vector<std::string>());
}

TEST(DmmLobbyRun, ALineWithoutBothSlashedNamesRefusesTheStart) {
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
  };
  const LineCase cases[] = {
      {"one entry", {"/viewer_id=123"}},
      {"names without the slash", {"viewer_id=123", "onetime_token=tok"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRunSetup setup;
    setup.opId = "3166";
    kit::ChannelRun refused(setup);
    EXPECT_EQ(refused.RunLauncher(c.args), 151);
    EXPECT_FALSE(refused.ReceivedParams().is_object()) << "the game started";
  }
}

// However the token is given, no file the run leaves shows it (its log, its debugger output, the
// records of the stand-ins): a token apart from its name, after its name's separator, after a
// separator standing alone (starts that go on with an empty token) or after a doubled separator (the
// token is then "="), a name in other case, without its slash, with a backslash, percent-encoded or
// joined to its token by a dash or nothing (refused starts).
TEST(DmmLobbyRun, ATokenGivenOtherwiseNeverReachesAFileInTheClear) {
  struct TokenCase {
    const char* name;
    std::vector<std::string> args;
    const char* token;
    int exitCode;
  };
  const TokenCase cases[] = {
      {"a name in capitals", {"/viewer_id=123", "/ONETIME_TOKEN=dmm-upper-71c2e"}, "dmm-upper-71c2e", 151},
      {"the token apart from its name", {"/viewer_id=123", "/onetime_token", "dmm-apart-83d1f"}, "dmm-apart-83d1f", 0},
      {"a name without its slash", {"/viewer_id=123", "onetime_token=dmm-bare-5a0c7"}, "dmm-bare-5a0c7", 151},
      {"the token after its entry's separator",
       {"/viewer_id=123", "/onetime_token=", "dmm-after-2b7d4"},
       "dmm-after-2b7d4",
       0},
      {"a separator alone", {"/viewer_id=123", "/onetime_token", "=", "dmm-alone-9e3a1"}, "dmm-alone-9e3a1", 0},
      {"a backslash for the slash", {"/viewer_id=123", "\\onetime_token=dmm-back-40f6c"}, "dmm-back-40f6c", 151},
      {"percent-encoded", {"/viewer_id=123", "/onetime%5Ftoken=dmm-pct-c81e5"}, "dmm-pct-c81e5", 151},
      {"a doubled separator, the token then \"=\"",
       {"/viewer_id=123", "/onetime_token==", "dmm-doubled-6c0d2"},
       "dmm-doubled-6c0d2",
       0},
      {"joined by a dash", {"/viewer_id=123", "/onetime_token-dmm-dash-1f9b3"}, "dmm-dash-1f9b3", 151},
      {"joined without a mark", {"/viewer_id=123", "/onetime_tokenDMMNOMARK7a2"}, "DMMNOMARK7a2", 151},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRunSetup setup;
    setup.opId = "3166";
    setup.gameScript = {{"commands", Json::array({{{"cmd", 409}}})}};
    kit::ChannelRun run(setup);
    run.KeepDebugOutput();
    EXPECT_EQ(run.RunLauncher(c.args, std::chrono::seconds(120)), c.exitCode);
    EXPECT_TRUE(run.installation.LogContains("[dmm lobby channel] handle args:")) << "no line to search";
    EXPECT_EQ(run.SecretsInWorld({c.token}), std::vector<std::string>());
  }
}

}  // namespace

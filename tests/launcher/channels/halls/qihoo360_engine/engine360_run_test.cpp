// dvLauncher for the 360 game engine (3390) as a real process in a test installation, the engine's
// library stand-in beside it and the demo game installed: a bind request the game sends before its
// window exists is answered once the engine has started for that window, the game's payment reaches
// the engine's window with its arguments in order, the run ends with the game's close and releases
// the engine, and the keys stay out of the logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"

namespace {

using nlohmann::json;

constexpr char kEngine360RunToken[] = "ENGINETOKEN-run-8a0";
constexpr char kEngine360RunSkey[] = "CHANNELSKEY-run-51e";
constexpr char kEngine360RunAppKey[] = "APPKEY-run-c47";

// Where in the launcher's log the text first shows; the line count when it does not.
size_t Engine360LogLineOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(
      std::find_if(lines.begin(), lines.end(),
                   [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
      lines.begin());
}

TEST(Engine360RunTest, ABindBeforeTheGamesWindowIsAnsweredOnceTheEngineStartsAndThePaymentKeepsItsOrder) {
  kit::ChannelRunSetup setup{"3390"};
  setup.initFields = {{"op_game_name", "demo-360"}, {"op_app_key", kEngine360RunAppKey}};
  kit::ChannelRun run(setup);
  const std::string gameParam = std::string("qid=3&uid=77&token=") + kEngine360RunToken;
  kit::PlaceEngine360Library(run.installation.appDir(), json{{"gameParams", {gameParam}}}.dump());
  const json pay = {
      {"amount", "6"}, {"channel_skey", kEngine360RunSkey}, {"productId", "p1"}, {"roleId", "r1"}, {"strExt", "x"}};
  // The request goes out before the window, which opens well after it.
  run.InstallGame({{"events_file", run.installation.world.Path("game_events.txt")},
                   {"commands", json::array({{{"cmd", 272}, {"action", "Game360Ver2_BindSession"}, {"params", "{}"}},
                                             {{"wait_event", true}},
                                             {{"cmd", 264}, {"params", pay.dump()}},
                                             {{"cmd", 409}}})},
                   {"commands_before_window", 1},
                   {"window_delay_ms", 1500}});

  EXPECT_EQ(run.RunLauncher(), 0);

  const std::string events = kit::ReadFile(run.installation.world.Path("game_events.txt"));
  EXPECT_NE(events.find("\"cmd\" : \"Game360Ver2_BindSession\""), std::string::npos) << events;
  EXPECT_NE(events.find("\"info\" : \"" + gameParam + "\""), std::string::npos) << events;
  const std::vector<std::string> log = run.installation.LogLines();
  const size_t waited = Engine360LogLineOf(log, "[C360GameEngineHelper] GetGameParam not init.");
  const size_t started = Engine360LogLineOf(log, "[C360GameEngineHelper] 360SDK init OK.");
  EXPECT_LT(waited, started) << "the request did not come before the engine started";
  EXPECT_LT(started, log.size());

  std::vector<json> pays;
  std::vector<std::string> calls;
  for (const json& line : kit::Engine360Record(run.installation.appDir())) {
    calls.push_back(line.value("call", ""));
    if (calls.back() == "ShowMiniPaySalesWnd") pays.push_back(line.at("args"));
  }
  EXPECT_EQ(pays, (std::vector<json>{{"77", kEngine360RunSkey, "6", "r1", "p1", "x", kEngine360RunAppKey}}));
  EXPECT_EQ(calls.back(), "GameEngine_Release");
  for (const kit::ServicesRequest& request : run.installation.services().requests()) {
    EXPECT_NE(request.path, "/client/update");
  }
  EXPECT_EQ(run.SecretsInLogs({kEngine360RunToken, kEngine360RunSkey, kEngine360RunAppKey}),
            std::vector<std::string>{});
}

// An engine its partner built, whose object's type is not the launcher's declaration of it: the
// bind and the payment reach the object, in a sanitizer build too, and the run ends with the game.
TEST(Engine360RunTest, AnEngineBuiltElsewhereAnswersTheBindAndThePayment) {
  kit::ChannelRunSetup setup{"3390"};
  setup.initFields = {{"op_game_name", "demo-360"}, {"op_app_key", kEngine360RunAppKey}};
  kit::ChannelRun run(setup);
  kit::PlaceEngine360LibraryBuiltElsewhere(run.installation.appDir(), json{{"gameParams", {"qid=3&uid=77"}}}.dump());
  const json pay = {{"amount", "6"}, {"productId", "p1"}, {"roleId", "r1"}};
  run.InstallGame({{"commands", json::array({{{"cmd", 272}, {"action", "Game360Ver2_BindSession"}, {"params", "{}"}},
                                             {{"wait_event", true}},
                                             {{"cmd", 264}, {"params", pay.dump()}},
                                             {{"cmd", 409}}})}});

  EXPECT_EQ(run.RunLauncher(), 0);

  std::vector<std::string> calls;
  for (const json& line : kit::Engine360Record(run.installation.appDir())) calls.push_back(line.value("call", ""));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GetGameParam"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowMiniPaySalesWnd"), calls.end());
}

}  // namespace

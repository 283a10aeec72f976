// The 360 game engine channel's state: what it inherits runs as the common suite; here, the bind
// answers to the game (through a real bridge, playhost.dll and the demo game), the payment's
// arguments in the engine's order, the release at the exit, and the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/halls/qihoo360_engine/game360_ver2_channel_state.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/linked_demo_game.h"
#include "kit/log_text.h"
#include "kit/message_pump.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace kit {

// The common suite starts this state with a plain Init and no window.
template <>
struct ChannelStateStart<GAMELAUNCHER::Game360Ver2ChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::Game360Ver2ChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every test of the common channel suite against Game360Ver2ChannelState.
INSTANTIATE_TYPED_TEST_SUITE_P(Game360Ver2, InheritedChannelBehaviour, GAMELAUNCHER::Game360Ver2ChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// Each of these is checked to stay out of the log.
constexpr char kEngine360Token[] = "ENGINETOKEN-9c1";
constexpr char kEngine360Skey[] = "CHANNELSKEY-4e2";
constexpr char kEngine360AppKey[] = "APPKEY-0b7";

// The state in an installation with the engine's stand-in beside it, the game started through a
// real bridge, playhost.dll and the demo game, which writes every text it gets to events.txt.
class Engine360StateTest : public testing::Test {
 protected:
  // place is declared before state, so Parts() is ready when state is built; the gameWnd value is
  // the handle the engine's init must receive, as the first bind test checks.
  Engine360StateTest() : state(place.Parts()) {
    place.WriteCustomData("{}");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    game.Configure(*config);
    config->opGameName = "demo-game-key";
    config->opAppKey = kEngine360AppKey;
    place.host.gameWnd = reinterpret_cast<HWND>(std::uintptr_t{0x360});
  }
  // Uninit runs before InitLog closes the log, so the state's last lines still reach the file.
  ~Engine360StateTest() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
    InitLog(true, false, nullptr);
  }

  void StartWithEngine(const std::string& script) {
    // The engine library and its script go into the exe folder before Init, and gameStart is set
    // before StartGame, as the start flow does.
    kit::PlaceEngine360Library(place.exeDir(), script);
    ASSERT_TRUE(state.Init(nullptr, config));
    place.host.gameStart = game.bridge;  // as the start flow hands it to the host
    ASSERT_TRUE(state.StartGame(game.bridge, config, &game.sink));
  }
  std::string Events() const { return kit::ReadFile(game.gameDir + "events.txt"); }
  // A bind request, then a marker through the same bridge: once the marker is there, an answer
  // the request got is there too.
  bool AnswerArrivedAfter(const std::function<void()>& act) {
    act();
    // The counter makes each marker unique, so a marker left by an earlier call cannot end the
    // wait.
    const std::string marker = "marker-" + std::to_string(++markers_);
    game.bridge->PostEvent(marker);
    // This relies on the bridge delivering posts in order: once the marker arrives, any answer
    // posted before it has arrived too.
    return kit::PumpUntil([&] { return Events().find(marker) != std::string::npos; });
  }
  int Answers() const {
    const std::string events = Events();
    int count = 0;
    // Counts each occurrence of the bind command name in events.txt; each answer carries it once,
    // in its "cmd".
    for (size_t at = events.find("Game360Ver2_BindSession"); at != std::string::npos;
         at = events.find("Game360Ver2_BindSession", at + 1)) {
      ++count;
    }
    return count;
  }
  std::vector<json> EngineCalls(const std::string& name) const {
    std::vector<json> calls;
    for (const json& line : kit::Engine360Record(place.exeDir())) {
      if (line.value("call", "") == name) calls.push_back(line);
    }
    return calls;
  }

  // Declaration order matters: place first, then logPath and game built from its world, config,
  // then state built from place.Parts().
  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  kit::LinkedDemoGame game{place.world, R"({"events_file":"events.txt","window":false,"stay_open":true})"};
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  Game360Ver2ChannelState state;
  int markers_ = 0;
};

TEST_F(Engine360StateTest, ARequestBeforeTheEngineIsAnsweredWhenItStartsAndNotBefore) {
  // A request before OnGameStarted gets no answer and sets no user id; the start then answers it
  // with the engine's game parameter and takes the user id from its uid.
  StartWithEngine(R"({"gameParams": ["qid=3&uid=77"]})");
  ASSERT_TRUE(AnswerArrivedAfter([&] { state.HandleAcMsg("Game360Ver2_BindSession", "{}"); }));
  EXPECT_EQ(Answers(), 0);
  EXPECT_EQ(config->userId.Get(), "");

  ASSERT_TRUE(AnswerArrivedAfter([&] { state.OnGameStarted(); }));
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(config->userId.Get(), "77");
  const std::string events = Events();
  const std::string reply = WriteStyledJson([] {
    Json::Value value;
    value["cmd"] = "Game360Ver2_BindSession";
    value["info"] = "qid=3&uid=77";
    return value;
  }());
  EXPECT_NE(events.find(reply), std::string::npos) << events;
  // at() throws if the engine recorded no init call, so a missing call fails the test rather than
  // reading past the list.
  EXPECT_EQ(EngineCalls("GameEngine_Init").at(0).at("window"), 0x360);
}

TEST_F(Engine360StateTest, AnEngineUpWithoutARequestSendsNothingAndTheNextRequestIsAnsweredAtOnce) {
  // Without a pending request the start sends nothing, and a request after it is answered straight
  // away.
  StartWithEngine(R"({"gameParams": ["uid=5&token=x"]})");
  ASSERT_TRUE(AnswerArrivedAfter([&] { state.OnGameStarted(); }));
  EXPECT_EQ(Answers(), 0);
  ASSERT_TRUE(AnswerArrivedAfter([&] { state.HandleAcMsg("Game360Ver2_BindSession", ""); }));
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(config->userId.Get(), "5");
}

TEST_F(Engine360StateTest, ARequestWhileTheEngineHasNoParameterWaitsForTheNextStart) {
  // An empty game parameter leaves the request pending; rewriting the script changes what the next
  // start reads.
  StartWithEngine(R"({"gameParams": [""]})");
  ASSERT_TRUE(AnswerArrivedAfter([&] {
    state.OnGameStarted();
    state.HandleAcMsg("Game360Ver2_BindSession", "");
  }));
  EXPECT_EQ(Answers(), 0);
  // The next start loads the library again, which reads its script again.
  place.world.WriteFile("inst/app/360GameEngine.script", R"({"gameParams": ["uid=6"]})");
  ASSERT_TRUE(AnswerArrivedAfter([&] { state.OnGameStarted(); }));
  EXPECT_EQ(Answers(), 1);
}

TEST_F(Engine360StateTest, AnActionOfAnotherCaseIsNoBindRequest) {
  StartWithEngine(R"({"gameParams": ["uid=5"]})");
  state.OnGameStarted();
  // The action name is matched case by case, so the lowercase name is no bind request; the two
  // GetGameParam calls all come from the start.
  ASSERT_TRUE(AnswerArrivedAfter([&] { state.HandleAcMsg("game360ver2_bindsession", "{}"); }));
  EXPECT_EQ(Answers(), 0);
  EXPECT_EQ(EngineCalls("GetGameParam").size(), 2u) << "only the start asked, once for the size, once for the text";
}

TEST_F(Engine360StateTest, PaysWithThePlayerAndTheAppKeyAroundTheGamesTexts) {
  StartWithEngine(R"({"gameParams": ["uid=u-9"]})");
  state.HandleAcMsg("Game360Ver2_BindSession", "");
  state.OnGameStarted();
  struct Case {
    const char* name;
    std::string params;
    json args;
  } cases[] = {
      {"all five",
       std::string(R"({"amount":"6","channel_skey":")") + kEngine360Skey +
           R"(","productId":"p1","roleId":"r1","strExt":"x"})",
       {"u-9", kEngine360Skey, "6", "r1", "p1", "x", kEngine360AppKey}},
      {"a number is no text", R"({"amount":6,"roleId":"r1"})", {"u-9", "", "", "r1", "", "", kEngine360AppKey}},
      {"not JSON", "amount=6", {"u-9", "", "", "", "", "", kEngine360AppKey}},
  };
  for (const Case& c : cases) {
    state.Pay(c.params);
    const std::vector<json> pays = EngineCalls("ShowMiniPaySalesWnd");
    ASSERT_FALSE(pays.empty()) << c.name;
    EXPECT_EQ(pays.back().at("args"), c.args) << c.name;
  }
}

TEST_F(Engine360StateTest, TheExitReleasesTheEngine) {
  StartWithEngine("{}");
  state.OnGameStarted();
  state.OnExitApp();
  // The exit releases the engine once, and a later Pay reaches no engine call.
  EXPECT_EQ(EngineCalls("GameEngine_Release").size(), 1u);
  state.Pay(R"({"amount":"6"})");
  EXPECT_TRUE(EngineCalls("ShowMiniPaySalesWnd").empty());
}

TEST_F(Engine360StateTest, StartsTheGameAtOnceAndGivesItThePlayerOfTheConfiguration) {
  StartWithEngine("{}");
  // No start progress; OnAction reports the hardware and then starts the program, in that order.
  EXPECT_FALSE(state.ShowStartProgress());
  state.OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
  config->userId.Set("u-1");
  config->userKey.Set("k-1");
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
  // user_id and user_key come from the config as it stands when the parameters are built, and
  // there is no "pf".
  EXPECT_EQ(params["user_id"].asString(), "u-1");
  EXPECT_EQ(params["user_key"].asString(), "k-1");
  EXPECT_EQ(params["op_game_name"].asString(), "demo-game-key");
  EXPECT_FALSE(params.isMember("pf"));
}

TEST_F(Engine360StateTest, TheKeysStayOutOfTheLog) {
  StartWithEngine(std::string(R"({"gameParams": ["qid=3&uid=7&token=)") + kEngine360Token + R"("]})");
  state.HandleAcMsg("Game360Ver2_BindSession", "");
  state.OnGameStarted();
  state.Pay(std::string(R"({"amount":"6","channel_skey":")") + kEngine360Skey + R"("})");
  const std::string log = kit::LogTextOf(logPath);
  // The log masks the token in the game parameter and notes the payment, but none of these values
  // may appear in it.
  EXPECT_NE(log.find("game param: qid=3&uid=7&token=***"), std::string::npos) << log;
  EXPECT_NE(log.find("pay param:"), std::string::npos) << log;
  for (const char* secret : {kEngine360Token, kEngine360Skey, kEngine360AppKey, "demo-game-key"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

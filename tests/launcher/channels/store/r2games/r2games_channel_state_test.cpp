// The R2Games channel's state: what it inherits runs as the common suite; here, its link to the
// client stand-in as a real process: the login however the hall's writes fall, the game's
// parameters, the key that makes no link, a link that closes before the login, and the log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/store/r2games/r2games_channel_state.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/log_text.h"
#include "kit/message_pump.h"
#include "kit/opened_url_log.h"
#include "kit/tcp_hall_process.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace {

// The key the client stand-in holds (outside/halls/r2games/README.md).
constexpr char kR2StateAppKey[] = "5f3c9a0e7b214d6c8e1f2a3b4c5d6e7f";

}  // namespace

namespace kit {

// The suite's states take a line of the hall; none listens on port 1, the link just closes.
template <>
struct ChannelStateStart<GAMELAUNCHER::R2GamesChannelState> {
  static constexpr bool readsVisible = true;
  static bool Init(GAMELAUNCHER::R2GamesChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    config->opAppKey = kR2StateAppKey;
    state.UseCommandLine(L"dvLauncher.exe port_id=1 action_id=a1 language=en");
    return state.Init(nullptr, std::move(config));
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(R2Games, InheritedChannelBehaviour, GAMELAUNCHER::R2GamesChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using NJson = nlohmann::json;

// In the login text under a name that tells nothing of a secret: only the text as a whole is.
constexpr char kR2StateSign[] = "R2AUTH-60b7e1";

NJson R2StateLoginReply() {
  return {{"return_action", "init"},
          {"code", 0},
          {"data", {{"login_param", std::string(R"({"uid":"42","auth":")") + kR2StateSign + R"("})"}}}};
}

std::string R2OnInit(const NJson& steps) {
  return NJson{{"rules", NJson::array({{{"on", "message"}, {"match", {{"action", "init"}}}, {"steps", steps}}})}}.dump();
}

class R2GamesStateTest : public testing::Test {
 protected:
  R2GamesStateTest() {
    place.WriteCustomData("{}");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    config->opAppKey = kR2StateAppKey;
  }
  ~R2GamesStateTest() override {
    if (state) {
      state->SetLauncherWnd(nullptr);
      state->Uninit();
    }
    state.reset();
    InitLog(true, false, nullptr);
  }

  void StartHall(const std::string& script) {
    hall = std::make_unique<kit::TcpHallProcess>(kit::TcpHallProcess::Program("r2games"), place.world.root(), script);
  }
  // The state on the hall's line, with its window open.
  void StartState() {
    state = std::make_unique<R2GamesChannelState>(place.Parts());
    state->UseCommandLine(Utf8ToWide("dvLauncher.exe port_id=" + std::to_string(hall->port()) +
                                     " action_id=a1 language=tc"));
    ASSERT_TRUE(state->Init(nullptr, config));
    place.OpenWindow(*state);
  }
  // The state speaks to the hall from this thread's loop (its link's events arrive as tasks of
  // it), so the wait for what the hall got runs that loop.
  std::optional<NJson> HallGot(const NJson& match) {
    std::optional<NJson> found;
    kit::PumpUntil([&] { return (found = hall->FirstMessage(match)).has_value(); }, std::chrono::seconds(60));
    return found;
  }
  // Once logged in, the action starts the program itself.
  bool LoggedIn() {
    return kit::PumpUntil(
        [&] {
          state->OnAction();
          return place.host.Count("StartProgram") > 0;
        },
        std::chrono::seconds(30));
  }

  // The hall answers "init" with the steps: the player is logged in, and the game gets the
  // login, the language and no link key; the login text stays out of the log.
  void ExpectLoginThrough(const NJson& steps) {
    StartHall(R2OnInit(steps));
    StartState();
    ASSERT_TRUE(LoggedIn());
    Json::Value params;
    ASSERT_TRUE(ParseJsonObject(state->BuildGameParams(), params));
    EXPECT_EQ(params["user_id"].asString(), "42");
    EXPECT_EQ(params["user_key"].asString(), R2StateLoginReply()["data"]["login_param"].get<std::string>());
    EXPECT_EQ(params["lang"].asString(), "zh_TW");
    EXPECT_FALSE(params.isMember("op_app_key"));
    EXPECT_TRUE(HallGot({{"action", "init"}, {"action_id", "a1"}, {"version", 1}}));
    const std::string log = kit::LogTextOf(logPath);
    EXPECT_NE(log.find("[R2GamesChannelState] login success!"), std::string::npos);
    EXPECT_EQ(log.find(kR2StateSign), std::string::npos) << "the login text reached the log";
  }

  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::unique_ptr<kit::TcpHallProcess> hall;
  std::unique_ptr<R2GamesChannelState> state;
};

// Frames end at their TAB, not at the end of a read: a heartbeat in the same write as the login
// reply, before or after it, or the reply cut across two writes.
TEST_F(R2GamesStateTest, ALoginAfterAHeartbeatInOneWriteIsRead) {
  ExpectLoginThrough(NJson::array({{{"merge", NJson::array({"probe", R2StateLoginReply()})}}}));
}

TEST_F(R2GamesStateTest, ALoginBeforeAHeartbeatInOneWriteIsRead) {
  ExpectLoginThrough(NJson::array({{{"merge", NJson::array({R2StateLoginReply(), "probe"})}}}));
}

TEST_F(R2GamesStateTest, ALoginSplitAcrossWritesIsRead) {
  ExpectLoginThrough(NJson::array({{{"split", R2StateLoginReply()}, {"at", 7}, {"pauseMs", 300}}}));
}

TEST_F(R2GamesStateTest, TheGamesRequestsReachTheHallOnlyOnceLoggedIn) {
  StartHall(R2OnInit(NJson::array()));
  StartState();
  ASSERT_TRUE(HallGot({{"action", "init"}}));
  state->Pay(R"({"amount":6})");
  state->HandleAcMsg("R2Login_status", "0");
  hall->SetScript(NJson{{"rules", NJson::array({{{"on", "load"}, {"steps", NJson::array({{{"send", R2StateLoginReply()}}})}}})}}.dump());
  ASSERT_TRUE(LoggedIn());
  state->Pay(R"({"amount":7})");
  state->OpenUrl(R"({"url":""})", 1);
  state->OpenUrl(R"({"url":"https://r2.test/page?a=1"})", 1);
  const auto page = HallGot({{"action", "open_window"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->value("url", ""), "https://r2.test/page?a=1");
  std::vector<NJson> requests;
  for (const NJson& message : hall->Received()) {
    if (message.is_object()) requests.push_back(message);
  }
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1], (NJson{{"action", "login_report"}, {"action_id", "a1"}, {"version", 1}, {"login_status", 0}}));
  EXPECT_EQ(requests[2], (NJson{{"action", "pay"}, {"action_id", "a1"}, {"version", 1}, {"amount", 7}, {"is_sub", 0}}))
      << "the payment before the login went out";
}

// Pages outside the hall open only as web addresses: as the game gave them, or decoded once.
TEST_F(R2GamesStateTest, PagesOutsideTheHallOpenOnlyAsWebAddresses) {
  kit::OpenedUrlLog opened(place.world);
  StartHall(R2OnInit(NJson::array()));
  StartState();
  opened.ExpectOnlyTheirAddresses([&](const std::string& params) { state->OpenUrl(params, 2); },
                                  {
                                      {"a web page", R"({"url":"https://r2.test/a%20b"})", "https://r2.test/a%20b"},
                                      {"a fully encoded web page", R"({"url":"https%3A%2F%2Fr2.test%2Fc%3Fd%3D1"})",
                                       "https://r2.test/c?d=1"},
                                      {"a file", R"({"url":"file:///etc/passwd"})", nullptr},
                                      {"an escaped scheme", R"({"url":"file%3A%2F%2F%2Fetc%2Fpasswd"})", nullptr},
                                  },
                                  "https://marker.test/");
}

// Without a key nothing could be said to the hall: the start fails before any link is tried.
TEST_F(R2GamesStateTest, AnAppKeyThatMakesNoLinkKeyRefusesTheStart) {
  StartHall(R2OnInit(NJson::array()));
  for (const char* key : {"5f3c9a0e7b214d6c8e1f2a3b4c5d6e", "5f3c9a0e7b214d6c8e1f2a3b4c5d6e7g"}) {
    config->opAppKey = key;
    R2GamesChannelState refused(place.Parts());
    refused.UseCommandLine(Utf8ToWide("dvLauncher.exe port_id=" + std::to_string(hall->port()) +
                                      " action_id=a1 language=en"));
    EXPECT_FALSE(refused.Init(nullptr, config)) << key;
  }
  config->opAppKey = kR2StateAppKey;
  StartState();
  ASSERT_TRUE(HallGot({{"action", "init"}}));
  int opened = 0;
  for (const NJson& event : hall->events()) opened += event.value("event", "") == "open";
  EXPECT_EQ(opened, 1) << "a refused start linked to the hall";
}

TEST_F(R2GamesStateTest, ALinkClosedBeforeTheLoginStopsTheRetries) {
  StartHall(R2OnInit(NJson::array({{{"close", true}}})));
  StartState();
  ASSERT_TRUE(kit::PumpUntil([&] { return kit::LogTextOf(logPath).find("connect broken") != std::string::npos; }));
  place.Settle();
  state->OnAction();
  EXPECT_EQ(place.host.Count("StartProgram"), 0);
  EXPECT_NE(kit::LogTextOf(logPath).find("[vtvgame hall] on action failed then try later."), std::string::npos);
}

}  // namespace
}  // namespace GAMELAUNCHER

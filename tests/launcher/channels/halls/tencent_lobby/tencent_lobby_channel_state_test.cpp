// The Tencent lobby channel's state: what it inherits runs as the common suite; here, its link to
// the lobby stand-in as a real process, the lobby's commands, the game's requests to the lobby,
// the exit's last word, the refused command lines and the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/log_text.h"
#include "kit/message_pump.h"
#include "kit/opened_url_log.h"
#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace kit {

// The suite's states take a lobby line; no lobby listens on port 1, the link just closes.
template <>
struct ChannelStateStart<GAMELAUNCHER::TencentLobbyChannelState> {
  static constexpr bool readsVisible = false;
  // The command line is set before Init, the same order StartLinked uses, so every state in the
  // common suite starts on a lobby line.
  static bool Init(GAMELAUNCHER::TencentLobbyChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe id=7 key=k port=1 pfkey=p");
    return state.Init(nullptr, std::move(config));
  }
};

// Runs the inherited common channel-state suite against TencentLobbyChannelState.
INSTANTIATE_TYPED_TEST_SUITE_P(TencentLobby, InheritedChannelBehaviour, GAMELAUNCHER::TencentLobbyChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

// Distinct marker values, so SecretsStayOutOfTheLog can search the log for them and the link tests
// can check them in the game parameters.
constexpr char kLobbyPlayerKey[] = "PLAYERKEY-5b1e";
constexpr char kLobbyPfKey[] = "PFKEY-77c0";

// The lobby's line for this lobby's port (or the port given).
std::wstring LobbyLine(int port, const std::string& id = "7") {
  // The id defaults to "7"; the keys are always the two markers above.
  return Utf8ToWide("dvLauncher.exe id=" + id + " key=" + kLobbyPlayerKey + " port=" + std::to_string(port) +
                    " pfkey=" + kLobbyPfKey);
}

class TencentLobbyStateTest : public testing::Test {
 protected:
  // Every test starts with empty custom data and a log written to logPath, the file the log test
  // reads back.
  TencentLobbyStateTest() {
    place.WriteCustomData("{}");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
  }
  // The launcher window is cleared and Uninit runs before the state is destroyed; closing the log
  // comes last, after anything the teardown itself logs.
  ~TencentLobbyStateTest() override {
    if (state) {
      state->SetLauncherWnd(nullptr);
      state->Uninit();
    }
    state.reset();
    InitLog(true, false, nullptr);
  }

  // The lobby on the script, and the state started on its line and linked, with its window open.
  void StartLinked(const std::string& script) {
    lobby = std::make_unique<kit::QqLobbyProcess>(place.world.root(), script);
    state = std::make_unique<TencentLobbyChannelState>(place.Parts());
    state->UseCommandLine(LobbyLine(lobby->port()));
    ASSERT_TRUE(state->Init(nullptr, config));
    place.OpenWindow(*state);
    // Once linked, the action starts the program itself.
    ASSERT_TRUE(kit::PumpUntil([&] {
      state->OnAction();
      return place.host.Count("StartProgram") > 0;
    }));
  }

  // The lobby got exactly this text.
  void ExpectLobbyGot(const std::string& text) {
    EXPECT_TRUE(lobby->WaitFor("message", text)) << text;
  }

  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::unique_ptr<kit::QqLobbyProcess> lobby;
  std::unique_ptr<TencentLobbyChannelState> state;
};

// The link path and the id the lobby saw come from the line's id. BuildGameParams must carry the
// id, both keys and the fixed pf "qqgame".
TEST_F(TencentLobbyStateTest, LinksToTheLobbyOfTheLinesPortAtTheLinesId) {
  StartLinked(R"({"rules":[]})");
  const auto opened = lobby->WaitFor("open");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->path, "/websocket/7");
  EXPECT_EQ(opened->id, "7");

  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state->BuildGameParams(), params));
  EXPECT_EQ(params["user_id"].asString(), "7");
  EXPECT_EQ(params["user_key"].asString(), kLobbyPlayerKey);
  EXPECT_EQ(params["pf_key"].asString(), kLobbyPfKey);
  EXPECT_EQ(params["pf"].asString(), "qqgame");
}

// With the game marked running, a boss_key show 0 must become ShowGameWnds(0).
TEST_F(TencentLobbyStateTest, TheLobbysBossKeyAndBringToTopReachTheGamesWindows) {
  place.windowHost.status = kGameRunningStatus;
  StartLinked(R"({"rules":[]})");
  const auto gameWindowCalls = [&] {
    std::vector<std::string> calls;
    // rfind with position 0 tests whether the call starts with "ShowGameWnds", whatever its
    // argument.
    for (const std::string& call : place.windowHost.calls) {
      if (call.rfind("ShowGameWnds", 0) == 0 || call == "BringGameToFront") calls.push_back(call);
    }
    return calls;
  };
  lobby->SetScript(R"({"rules":[{"on":"load","steps":[{"send":{"cmd":"boss_key","show":0}}]}]})");
  ASSERT_TRUE(kit::PumpUntil([&] { return !gameWindowCalls().empty(); }));
  // Requests that arrive together may be coalesced to their last show; what is no request changes
  // nothing.
  lobby->SetScript(R"({"rules":[{"on":"load","steps":[
      {"send":{"cmd":"boss_key","show":"1"}},
      {"send":{"cmd":"boss_key"}},
      {"send":{"cmd":""}},
      {"send":"[1]"},
      {"send":"plain text"},
      {"send":{"cmd":"boss_key","show":2}},
      {"send":{"cmd":"bring_to_top"}}]}]})");
  // Of the seven lobby sends, the test expects exactly ShowGameWnds(1) and BringGameToFront to
  // follow. The string "1" counts as a show. The missing show, the empty cmd, the array, the plain
  // text and show 2 leave no call.
  ASSERT_TRUE(kit::PumpUntil([&] { return gameWindowCalls().size() >= 3; }));
  // Settling lets any late window calls land, so an extra call would show in the comparison.
  place.Settle();
  EXPECT_EQ(gameWindowCalls(), (std::vector<std::string>{"ShowGameWnds(0)", "ShowGameWnds(1)", "BringGameToFront"}));
}

// Pay and HandleAcMsg pass their text to the lobby as given, even when it is not JSON. An OpenUrl
// of kind 1 becomes an open_web command with only the url, ending in a newline. An OpenUrl with
// non-JSON params sends nothing; the later marker proves that, since the lobby must count exactly
// 4 messages.
TEST_F(TencentLobbyStateTest, TheGamesRequestsReachTheLobbyAsTheyCame) {
  StartLinked(R"({"rules":[]})");
  state->Pay(R"({"amount":6,"order":"A1"})");
  ExpectLobbyGot(R"({"amount":6,"order":"A1"})");
  state->HandleAcMsg("openVip", "vip, not JSON {");
  ExpectLobbyGot("vip, not JSON {");
  state->OpenUrl(R"({"url":"https://pay.test/a%20b+c","cmd":"old"})", 1);
  ExpectLobbyGot("{\"cmd\":\"open_web\",\"url\":\"https://pay.test/a%20b+c\"}\n");
  state->OpenUrl("not JSON", 1);
  state->Pay("marker");
  ExpectLobbyGot("marker");
  int messages = 0;
  // The comparison is a bool, adding 1 for each message event.
  for (const kit::LobbyEvent& event : lobby->events()) messages += event.event == "message";
  EXPECT_EQ(messages, 4);
}

// Pages outside the lobby open only as web addresses: as the game gave them, or, when it sent
// them fully encoded, decoded once.
TEST_F(TencentLobbyStateTest, PagesOutsideTheLobbyOpenOnlyAsWebAddresses) {
  // Records the addresses the state opens, so each case can check what opened and that nothing
  // else did.
  kit::OpenedUrlLog opened(place.world);
  StartLinked(R"({"rules":[]})");
  // Each case gives the params, then the one address that must open, or nullptr for none. The
  // "fully encoded" url is decoded once, so %20 and + both become spaces. A file url is refused
  // even when its scheme is escaped. The last argument is the marker address.
  opened.ExpectOnlyTheirAddresses([&](const std::string& params) { state->OpenUrl(params, 2); },
                                  {
                                      {"escapes kept", R"({"url":"https://pay.test/a%20b+c"})", "https://pay.test/a%20b+c"},
                                      {"fully encoded", R"({"url":"https%3A%2F%2Fpay.test%2Fa%20b+c"})",
                                       "https://pay.test/a b c"},
                                      {"a file", R"({"url":"file:///etc/passwd"})", nullptr},
                                      {"an escaped scheme", R"({"url":"file%3A%2F%2F%2Fetc%2Fpasswd"})", nullptr},
                                      {"no url", R"({"cmd":"x"})", nullptr},
                                  },
                                  "https://marker.test/");
  state->Pay("marker");
  ExpectLobbyGot("marker");
  const std::vector<kit::LobbyEvent> events = lobby->events();
  // None of the kind-2 OpenUrl calls reached the lobby; only the Pay marker did.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const kit::LobbyEvent& event) { return event.event == "message"; }),
            1)
      << "only the marker went to the lobby";
}

// OnExitApp must get game_exit to the lobby, ending in a newline, before Uninit and the state's
// destruction. The link must then end with a close the client starts, with code 1000.
TEST_F(TencentLobbyStateTest, GameExitIsOutBeforeTheStateGoes) {
  StartLinked(R"({"rules":[]})");
  state->OnExitApp();
  state->SetLauncherWnd(nullptr);
  state->Uninit();
  state.reset();
  EXPECT_TRUE(lobby->WaitFor("message", std::string("{\"cmd\":\"game_exit\"}\n")));
  const auto closed = lobby->WaitFor([](const kit::LobbyEvent& event) {
    return event.event == "close" && event.by == "client";
  });
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->code, 1000);
}

// Each refused line fails HandleArgs: too few entries give code 103, and every other fault gives
// 104. The port out of range is the good port plus 65536, which keeps the same low 16 bits.
TEST_F(TencentLobbyStateTest, RefusedLinesStartNoLink) {
  lobby = std::make_unique<kit::QqLobbyProcess>(place.world.root(), R"({"rules":[]})");
  const std::string port = std::to_string(lobby->port());
  struct Case {
    const char* name;
    std::string line;
    int code;
  } cases[] = {
      {"three entries", "dv.exe id=7 key=k port=" + port, 103},
      {"no pfkey", "dv.exe id=7 key=k port=" + port + " other=1", 104},
      {"port out of range", "dv.exe id=7 key=k port=" + std::to_string(lobby->port() + 65536) + " pfkey=p", 104},
      {"port 0", "dv.exe id=7 key=k port=0 pfkey=p", 104},
      {"a port naming a host", "dv.exe id=7 key=k port=" + port + "@evil.test pfkey=p", 104},
      {"an empty id", "dv.exe id= key=k port=" + port + " pfkey=p", 104},
  };
  for (const Case& c : cases) {
    // A fresh state per line, so no case can reuse another's link.
    TencentLobbyChannelState refused(place.Parts());
    refused.UseCommandLine(Utf8ToWide(c.line));
    int code = 0;
    EXPECT_FALSE(refused.HandleArgs(&code, nullptr)) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  // A good line after them: its link is the only one the lobby saw.
  TencentLobbyChannelState accepted(place.Parts());
  // A good line with id 8 after the refused ones: HandleArgs succeeds with code 0.
  accepted.UseCommandLine(LobbyLine(lobby->port(), "8"));
  int code = -1;
  ASSERT_TRUE(accepted.HandleArgs(&code, nullptr));
  EXPECT_EQ(code, 0);
  // After the open, upgrades are counted: the single path /websocket/8 shows that none of the
  // refused lines ever reached the lobby.
  ASSERT_TRUE(lobby->WaitFor("open"));
  std::vector<std::string> paths;
  for (const kit::LobbyEvent& event : lobby->events()) {
    if (event.event == "upgrade") paths.push_back(event.path);
  }
  EXPECT_EQ(paths, std::vector<std::string>{"/websocket/8"});
}

// The log must show that the command line was handled. It must not show the player key, the pf
// key, or a session key the lobby sends.
TEST_F(TencentLobbyStateTest, SecretsStayOutOfTheLog) {
  StartLinked(R"({"rules":[]})");
  lobby->SetScript(R"({"rules":[{"on":"load","steps":[{"send":{"cmd":"login","session_key":"LOBBYSECRET-31"}}]}]})");
  // Waiting for "rec msg" makes sure the lobby's login message was logged before the log is
  // searched.
  ASSERT_TRUE(kit::PumpUntil([&] { return kit::LogTextOf(logPath).find("rec msg") != std::string::npos; }));
  const std::string log = kit::LogTextOf(logPath);
  EXPECT_NE(log.find("handle args:"), std::string::npos);
  for (const char* secret : {kLobbyPlayerKey, kLobbyPfKey, "LOBBYSECRET-31"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

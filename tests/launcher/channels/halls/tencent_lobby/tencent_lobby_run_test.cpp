// Whole runs of channel 3127: dvLauncher as the lobby starts it, beside the lobby stand-in, the
// services and the demo game. The lobby's boss key hides and shows the game, its own commands reach
// the game byte for byte, the game's payment and VIP requests reach the lobby, and the game's end
// reaches the lobby as "game_exit" before the launcher ends with 0. Without a lobby the player gets
// the disconnect notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/qq_lobby_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kLobbyKey[] = "lobby-key-5a8e";
constexpr char kPlatformKey[] = "pf-key-77c1";
const std::string kLobbyCommand = R"({"cmd":"gift","items":[1,2],"note":"caf\u00e9 & more"})";
const std::string kPayRequest = R"({"cmd":"pay","amount":6,"item":"gem"})";
const std::string kVipRequest = R"({"cmd":"openVip","level":2})";
// The JSON library's compact form: one line and its line feed.
const std::string kGameExit = "{\"cmd\":\"game_exit\"}\n";

kit::ChannelRunSetup LobbyRunSetup(Json commands) {
  kit::ChannelRunSetup setup;
  setup.opId = "3127";
  setup.gameScript = {{"title", "Lobby game"},
                      {"events_file", "events.txt"},
                      {"stay_open", false},
                      {"commands", std::move(commands)}};
  return setup;
}

std::vector<std::string> LobbyArgs(int port) {
  return {"id=7", std::string("key=") + kLobbyKey, "port=" + std::to_string(port),
          std::string("pfkey=") + kPlatformKey};
}

// The one step of a lobby script that sends message.
Json SendOnLoad(Json message) { return Json::array({Json{{"send", std::move(message)}}}); }

bool GameWindowVisible(bool visible) {
  return kit::WaitUntil(
      [&] {
        HWND game = FindWindowW(L"DvDemoGameWindow", nullptr);
        return game && (IsWindowVisible(game) != FALSE) == visible;
      },
      std::chrono::seconds(30));
}

TEST(TencentLobbyRun, LinksUpdatesStartsRelaysBothWaysAndTellsTheLobbyTheGameIsOver) {
  kit::ChannelRun run(LobbyRunSetup(Json::array({
      {{"cmd", 257}, {"code", 0}},
      {{"wait_event", true}},
      {{"cmd", 264}, {"params", kPayRequest}},
      {{"cmd", 272}, {"action", "openVip"}, {"params", kVipRequest}},
      {{"cmd", 409}, {"delay_ms", 200}},
  })));
  kit::QqLobbyProcess lobby(run.installation.world.root(), kit::LobbyScriptClosingOnGameExit());
  kit::ChildProcess launcher = run.StartLauncher(LobbyArgs(lobby.port()));

  const auto opened = lobby.WaitFor("open", std::nullopt, std::chrono::seconds(60));
  ASSERT_TRUE(opened) << "the launcher never linked to the lobby";
  EXPECT_EQ(opened->id, "7");
  // The boss key reaches the windows the launcher knows as the game's.
  ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                             std::chrono::seconds(60)))
      << "the game did not start";
  ASSERT_TRUE(GameWindowVisible(true));
  EXPECT_GT(run.PackageGets(), 0) << "the game was not installed from the services";

  // The boss key, then the lobby's own command, spoken when the test is ready for them.
  lobby.SetScript(kit::LobbyScriptClosingOnGameExit(SendOnLoad({{"cmd", "boss_key"}, {"show", 0}})));
  EXPECT_TRUE(GameWindowVisible(false)) << "boss key 0 left the game's window shown";
  lobby.SetScript(kit::LobbyScriptClosingOnGameExit(SendOnLoad({{"cmd", "boss_key"}, {"show", 1}})));
  EXPECT_TRUE(GameWindowVisible(true)) << "boss key 1 left the game's window hidden";
  // Only now: with the command the game goes on to its end, and its window is gone.
  lobby.SetScript(kit::LobbyScriptClosingOnGameExit(SendOnLoad(kLobbyCommand)));

  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  EXPECT_EQ(kit::ReadFile(run.GameFolder() + "events.txt"), kLobbyCommand + "\n") << "the game got the command as sent";
  for (const std::string& request : {kPayRequest, kVipRequest, kGameExit}) {
    EXPECT_TRUE(lobby.WaitFor("message", request)) << request;
  }
  const std::vector<kit::LobbyEvent> events = lobby.events();
  const auto exitMessage = std::find_if(events.begin(), events.end(), [](const kit::LobbyEvent& event) {
    return event.event == "message" && event.text == kGameExit;
  });
  const auto clientClose = std::find_if(events.begin(), events.end(), [](const kit::LobbyEvent& event) {
    return event.event == "close" && event.by == "client";
  });
  EXPECT_TRUE(exitMessage < clientClose) << "game_exit did not come before the launcher closed the link";
  EXPECT_EQ(run.SecretsInLogs({kLobbyKey, kPlatformKey}), std::vector<std::string>());
}

// A lobby that floods the boss key: its messages are taken in batches and the show/hide requests
// coalesced, so the game's close, coming behind the flood, still ends the launcher in time.
TEST(TencentLobbyRun, AFloodOfBossKeysDoesNotHoldBackTheGamesClose) {
  kit::ChannelRunSetup setup = LobbyRunSetup(Json::array({{{"cmd", 257}, {"code", 0}}}));
  setup.gameScript["stay_open"] = true;
  setup.gameScript["on_close"] = Json::array({{{"cmd", 409}}});
  kit::ChannelRun run(setup);
  kit::QqLobbyProcess lobby(run.installation.world.root(), kit::LobbyScriptClosingOnGameExit());
  kit::ChildProcess launcher = run.StartLauncher(LobbyArgs(lobby.port()));
  ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                             std::chrono::seconds(120)))
      << "the game did not start";
  ASSERT_TRUE(GameWindowVisible(true));

  Json flood = Json::array();
  for (int i = 0; i < 20000; ++i) flood.push_back({{"send", {{"cmd", "boss_key"}, {"show", i % 2}}}});
  flood.push_back({{"send", "{\"cmd\":\"flood_end\"}"}});
  lobby.SetScript(kit::LobbyScriptClosingOnGameExit(flood));
  ASSERT_TRUE(lobby.WaitFor("sent", std::string("{\"cmd\":\"flood_end\"}"), std::chrono::seconds(120)))
      << "the lobby could not send its flood";
  HWND game = FindWindowW(L"DvDemoGameWindow", nullptr);
  ASSERT_NE(game, nullptr);
  PostMessageW(game, WM_CLOSE, 0, 0);

  EXPECT_EQ(launcher.Wait(std::chrono::seconds(30)), 0) << "the game's close waited for the flood";
  EXPECT_TRUE(lobby.WaitFor("message", kGameExit)) << "the lobby was not told the game is over";
}

// A lobby that is not there: the link fails, and the player is told to restart the game; the
// notice's OK ends the launcher, its exit code left as it was.
TEST(TencentLobbyRun, WithoutALobbyThePlayerGetsTheDisconnectNotice) {
  kit::ChannelRun run(LobbyRunSetup(Json::array({{{"cmd", 409}}})));
  int closedPort = 0;
  {
    kit::QqLobbyProcess gone(run.installation.world.root(), R"({"rules":[]})");
    closedPort = gone.port();
    ASSERT_EQ(gone.Stop(), 0);
  }
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkScript()));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  EXPECT_EQ(run.RunLauncher(LobbyArgs(closedPort)), 999 & 0xFF);

  const std::vector<std::string> lines = kit::WholeLines(scriptLog);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("\"Please restart the game.cause:disconnect\"") != std::string::npos;
  })) << "no disconnect notice";
  EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started without a lobby";
  EXPECT_EQ(run.SecretsInLogs({kLobbyKey, kPlatformKey}), std::vector<std::string>());
}

// The lobby puts no form on its player ids: each links to the lobby with the id as one
// percent-encoded segment of the link's path, and reaches the game as given.
TEST(TencentLobbyRun, AnyPlayerIdLinksAsOnePathSegmentAndReachesTheGame) {
  struct IdCase {
    const char* id;
    const char* segment;
  };
  const IdCase cases[] = {
      {"AB", "AB"},
      {"Ab9-._~0F", "Ab9-._~0F"},
      {"a b+c", "a%20b%2Bc"},
      {"7/../admin?x=1#y", "7%2F..%2Fadmin%3Fx%3D1%23y"},
      {"50%", "50%25"},
      {"玩家", "%E7%8E%A9%E5%AE%B6"},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.id);
    kit::ChannelRun run(LobbyRunSetup(Json::array({{{"cmd", 409}}})));
    kit::QqLobbyProcess lobby(run.installation.world.root(), kit::LobbyScriptClosingOnGameExit());
    EXPECT_EQ(run.RunLauncher({std::string("id=") + c.id, "key=k", "port=" + std::to_string(lobby.port()), "pfkey=p"}),
              0);

    const auto opened = lobby.WaitFor("open");
    ASSERT_TRUE(opened) << "the launcher never linked to the lobby";
    EXPECT_EQ(opened->path, std::string("/websocket/") + c.segment);
    EXPECT_EQ(run.ReceivedParams().value("user_id", ""), c.id);
  }
}

// A line whose port or id would make a lobby address somewhere else is a refused start: no link is
// tried, no game starts.
TEST(TencentLobbyRun, ALineThatMakesNoLobbyAddressRefusesTheStart) {
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
  };
  const LineCase cases[] = {
      {"port past 65535", {"id=7", "key=k", "port=70000", "pfkey=p"}},
      {"port with a host", {"id=7", "key=k", "port=80@example.test", "pfkey=p"}},
      {"an empty id", {"id=", "key=k", "port=4567", "pfkey=p"}},
      {"no port", {"id=7", "key=k", "pfkey=p", "other=1"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(LobbyRunSetup(Json::array({{{"cmd", 409}}})));
    EXPECT_EQ(run.RunLauncher(c.args), 151);
    EXPECT_FALSE(run.installation.LogContains("[tencent hall] start connect"));
    EXPECT_FALSE(run.ReceivedParams().is_object());
  }
}

}  // namespace

// The lobby's own commands reach the running game byte for byte: the state linked to the lobby
// stand-in, the game started through a real bridge, playhost.dll and the demo game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>

#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"
#include "core/app/relay/game_message_sink.h"
#include "core/app/start/game_start_bridge.h"
#include "kit/channel_state_world.h"
#include "kit/message_pump.h"
#include "kit/placed_program.h"
#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

class TencentLobbyGameRelayTest : public testing::Test {
 protected:
  TencentLobbyGameRelayTest() : state(place.Parts()) {
    fs::create_directories(libraryDir);
    fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir + "playhost.dll");
    kit::PlaceProgram(DV_DEMO_GAME, gameDir + "game.exe");
    place.world.WriteFile("games/dv/game_script.json",
                          R"({"params_file":"params.json","events_file":"events.txt","window":false,"stay_open":true})");
    config->gameFolder.Set(gameDir);
    config->exeName = "game.exe";
    place.WriteCustomData("{}");
  }
  ~TencentLobbyGameRelayTest() override {
    const int pid = bridge->GetGamePid();
    bridge->Stop();
    if (pid != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }

  kit::ChannelStateWorld place;
  kit::QqLobbyProcess lobby{place.world.root(), R"({"rules":[]})"};
  const std::string libraryDir = place.world.Path("inst/app/");
  const std::string gameDir = place.world.Path("games/dv/");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<GameStartBridge> bridge =
      std::make_shared<GameStartBridge>(GameStartBridgeLimits(), fs::path(libraryDir).wstring());
  GameMessageSink sink;
  TencentLobbyChannelState state;
};

TEST_F(TencentLobbyGameRelayTest, TheLobbysOtherCommandsReachTheGameUnchanged) {
  state.UseCommandLine(Utf8ToWide("dvLauncher.exe id=7 key=k port=" + std::to_string(lobby.port()) + " pfkey=p"));
  ASSERT_TRUE(state.Init(nullptr, config));
  place.OpenWindow(state);
  ASSERT_TRUE(kit::PumpUntil([&] {
    state.OnAction();
    return place.host.Count("StartProgram") > 0;
  }));
  ASSERT_TRUE(state.StartGame(bridge, config, &sink));
  ASSERT_TRUE(kit::PumpUntil([&] { return fs::exists(gameDir + "params.json"); }));

  // Blanks, escapes and non-ASCII as the lobby wrote them.
  const std::string command = "{ \"cmd\" : \"qq_custom\", \"text\":\"a\\u0041 \xC3\xA9\" }";
  lobby.SetScript(R"({"rules":[{"on":"load","steps":[{"send":)" + std::string("\"") +
                  "{ \\\"cmd\\\" : \\\"qq_custom\\\", \\\"text\\\":\\\"a\\\\u0041 \xC3\xA9\\\" }" + "\"}]}]}");
  ASSERT_TRUE(lobby.WaitFor("sent", command));
  ASSERT_TRUE(kit::PumpUntil([&] {
    return kit::ReadFile(gameDir + "events.txt").find(command) != std::string::npos;
  }));
  EXPECT_EQ(kit::ReadFile(gameDir + "events.txt").substr(0, command.size()), command);
}

}  // namespace
}  // namespace GAMELAUNCHER

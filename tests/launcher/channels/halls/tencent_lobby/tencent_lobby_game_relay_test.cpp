// The lobby's own commands reach the running game byte for byte: the state linked to the lobby
// stand-in, the game started through a real bridge, playhost.dll and the demo game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"
#include "kit/channel_state_world.h"
#include "kit/linked_demo_game.h"
#include "kit/message_pump.h"
#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

class TencentLobbyGameRelayTest : public testing::Test {
 protected:
  TencentLobbyGameRelayTest() : state(place.Parts()) {
    game.Configure(*config);
    place.WriteCustomData("{}");
  }
  ~TencentLobbyGameRelayTest() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }

  kit::ChannelStateWorld place;
  kit::QqLobbyProcess lobby{place.world.root(), R"({"rules":[]})"};
  kit::LinkedDemoGame game{
      place.world, R"({"params_file":"params.json","events_file":"events.txt","window":false,"stay_open":true})"};
  const std::string gameDir = game.gameDir;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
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
  place.host.gameStart = game.bridge;  // as the start flow hands it to the host
  ASSERT_TRUE(state.StartGame(game.bridge, config, &game.sink));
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

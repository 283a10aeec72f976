// The Epic channel starts the configured game through a real bridge, playhost.dll and the demo
// game: the game receives the channel's parameters, and the launcher window hides once it runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "core/app/relay/game_message_sink.h"
#include "core/app/start/game_start_bridge.h"
#include "core/base/json/json_text.h"
#include "epic_world.h"
#include "kit/placed_program.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// The fixture builds a working installation: the bridge's library directory receives playhost.dll,
// and the demo game's script tells it to write the parameters it receives to params.json without
// opening a window.
class EpicGameStartTest : public testing::Test {
 protected:
  EpicGameStartTest() : state(place.Parts()) {
    fs::create_directories(libraryDir);
    fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir + "playhost.dll");
    kit::PlaceProgram(DV_DEMO_GAME, gameDir + "game.exe");
    place.world.WriteFile("games/dv/game_script.json", R"({"params_file":"params.json","window":false})");
    config->gameFolder.Set(gameDir);
    config->exeName = "game.exe";
    place.WriteCustomData("{}");
    // An EXPECT in the constructor records an Init failure but still lets the test run.
    EXPECT_TRUE(state.Init(nullptr, config));
  }
  ~EpicGameStartTest() override {
    // The pid is read before Stop; a game still running is then killed and reaped with waitpid, so
    // no child process outlives the test.
    const int pid = bridge->GetGamePid();
    bridge->Stop();
    if (pid != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    state.Uninit();
  }

  EpicWorld place;
  // These members are initialised in declaration order: place, then the paths built from it, then
  // bridge from libraryDir, and state last.
  const std::string libraryDir = place.world.Path("inst/app/");
  const std::string gameDir = place.world.Path("games/dv/");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<GameStartBridge> bridge =
      std::make_shared<GameStartBridge>(GameStartBridgeLimits(), fs::path(libraryDir).wstring());
  GameMessageSink sink;
  EpicChannelState state;
};

TEST_F(EpicGameStartTest, TheGameGetsTheChannelsParametersAndTheLauncherHides) {
  // -1 checks negative decimal text through the real start, and the set userKey checks that it is
  // never written out.
  config->bindFlag = -1;
  config->userKey.Set("never-sent");
  config->brandSdkToken.Set("brand-token");

  ASSERT_TRUE(state.StartGame(bridge, config, &sink));

  // The exit request {false, false} differs from the {true, true} that ends the launcher.
  EXPECT_EQ(place.app.exits, (std::vector<kit::ExitRequest>{{false, false}}));
  Json::Value params;
  // The game writes params.json asynchronously, so the wait polls until the file parses as a whole
  // object.
  ASSERT_TRUE(kit::WaitUntil([&] { return ParseJsonObject(kit::ReadFile(gameDir + "params.json"), params); }));
  EXPECT_EQ(params["bind_flag"], Json::Value("-1"));
  EXPECT_EQ(params["dravo_sdk_token"], Json::Value("brand-token"));
  EXPECT_EQ(params["game_root_path"], Json::Value(gameDir));
  EXPECT_FALSE(params.isMember("user_key"));
}

TEST_F(EpicGameStartTest, AGameThatCannotStartLeavesTheLauncherShown) {
  config->exeName = "missing.exe";
  // A missing executable makes StartGame return false with no exit request.
  EXPECT_FALSE(state.StartGame(bridge, config, &sink));
  EXPECT_TRUE(place.app.exits.empty());
}

}  // namespace
}  // namespace GAMELAUNCHER

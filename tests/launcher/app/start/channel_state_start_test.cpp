// The common channel state starts the configured game through a real bridge, playhost.dll and the
// demo game, with the channel's own parameters.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/app/relay/game_message_sink.h"
#include "core/app/start/game_start_bridge.h"
#include "core/app/state/common_channel_state.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json kStartParams = {{"uid", "10086"}, {"session", "s3cr3t"}};

// Returns fixed parameters and counts each call, so a test can check whether a start built
// parameters at all.
class ParamsChannelState : public CommonChannelState {
 public:
  std::string BuildGameParams() override {
    ++built;
    return kStartParams.dump();
  }
  int built = 0;
};

class ChannelStateStartTest : public ::testing::Test {
 protected:
  // The demo game writes the parameters it received to params.json and opens no window.
  void SetUp() override {
    fs::create_directories(libraryDir_);
    fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir_ + "playhost.dll");
    kit::PlaceProgram(DV_DEMO_GAME, gameDir_ + "demo.exe");
    std::ofstream(gameDir_ + "game_script.json") << json{{"params_file", "params.json"}, {"window", false}}.dump();
    config_->gameFolder.Set(gameDir_);
    config_->exeName = "demo.exe";
  }
  // The pid is read before Stop, which resets it to 0; the process is then killed and reaped so no
  // game outlives the test.
  void TearDown() override {
    const int pid = bridge_->GetGamePid();
    bridge_->Stop();
    if (pid != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // world_ is declared first because the folder members and the bridge are built from its paths.
  kit::TempWorld world_;
  const std::string libraryDir_ = world_.Path("launcher/");
  const std::string gameDir_ = world_.Path("games/demo/");
  std::shared_ptr<GameConfig> config_ = std::make_shared<GameConfig>();
  std::shared_ptr<GameStartBridge> bridge_ =
      std::make_shared<GameStartBridge>(GameStartBridgeLimits(), fs::path(libraryDir_).wstring());
  GameMessageSink sink_;
  ParamsChannelState state_;
};

TEST_F(ChannelStateStartTest, StartsTheConfiguredGameWithTheChannelsParameters) {
  // The parameters from BuildGameParams are passed on to the game; the pid the state reports must
  // equal the bridge's.
  ASSERT_TRUE(state_.StartGame(bridge_, config_, &sink_));
  EXPECT_NE(state_.GetGamePid(bridge_), 0);
  EXPECT_EQ(state_.GetGamePid(bridge_), bridge_->GetGamePid());
  // The game writes the file asynchronously, so the test waits until it parses as complete JSON
  // before comparing.
  ASSERT_TRUE(kit::WaitUntil([&] { return json::accept(kit::ReadFile(gameDir_ + "params.json")); }));
  EXPECT_EQ(json::parse(kit::ReadFile(gameDir_ + "params.json")), kStartParams);
}

// Without a bridge the start fails before BuildGameParams is called, and the pid is 0.
TEST_F(ChannelStateStartTest, WithoutABridgeNothingStartsAndNoParametersAreBuilt) {
  EXPECT_FALSE(state_.StartGame(nullptr, config_, &sink_));
  EXPECT_EQ(state_.built, 0);
  EXPECT_EQ(state_.GetGamePid(nullptr), 0);
}

TEST_F(ChannelStateStartTest, AMissingExecutableFailsTheStart) {
  config_->exeName = "other.exe";
  EXPECT_FALSE(state_.StartGame(bridge_, config_, &sink_));
  EXPECT_EQ(state_.GetGamePid(bridge_), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER

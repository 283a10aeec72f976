// The channel context's view of the game through the bridge it keeps: none before the start flow
// made one, then the real game's process, window and events, until the context stops; and the end
// of a game killed while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "context/context_world.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_context.h"
#include "kit/message_pump.h"
#include "kit/placed_program.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A context that was never given a bridge reports no windows, pid 0, and refuses to post events.
TEST(ChannelContextGame, WithoutABridgeThereIsNoGame) {
  ContextWorld place;
  ChannelContext context(place.host, place.Parts());
  EXPECT_TRUE(context.GetGameWnds().empty());
  EXPECT_EQ(context.GetGamePid(), 0u);
  EXPECT_FALSE(context.PostGameEvent("{}"));
}

TEST(ChannelContextGame, TheBridgesGameUntilTheContextStops) {
  ContextWorld place;
  const std::string libraryDir = place.world.Path("launcher/");
  const std::string gameDir = place.world.Path("games/demo/");
  fs::create_directories(libraryDir);
  // The library is copied into its own folder under the name "playhost.dll", and the bridge is
  // pointed at that folder.
  fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir + "playhost.dll");
  kit::PlaceProgram(DV_DEMO_GAME, gameDir + "game.exe");
  // The game waits for one event before it sends command 262, so the event posted below is what
  // releases it; stay_open keeps the process alive afterwards.
  const json commands = json::array({{{"wait_event", true}}, {{"cmd", 262}, {"code", 0}}});
  std::ofstream(gameDir + "game_script.json")
      << json{{"events_file", "events.txt"}, {"commands", commands}, {"stay_open", true}}.dump();

  ChannelContext context(place.host, place.Parts());
  auto bridge = std::make_shared<GameStartBridge>(GameStartBridgeLimits(), fs::path(libraryDir).wstring());
  // The bridge is handed to the context before Start, so the context's queries go through the
  // bridge of the game that is running.
  context.SetGameStart(bridge);
  // The context itself is passed as the message sink, so the game's messages reach the context
  // directly.
  ASSERT_TRUE(bridge->Start(fs::path(gameDir).wstring(), L"game.exe", "{}", &context));
  const int pid = bridge->GetGamePid();
  EXPECT_EQ(context.GetGamePid(), static_cast<DWORD>(pid));
  // The window is found asynchronously, so messages are pumped until the context reports one; it
  // must be the same list the bridge holds.
  ASSERT_TRUE(kit::PumpUntil([&] { return !context.GetGameWnds().empty(); }));
  EXPECT_EQ(context.GetGameWnds(), bridge->GetGameWnds());
  EXPECT_TRUE(context.PostGameEvent("hello"));
  // The game appends each event it receives, plus a newline, to events.txt.
  EXPECT_TRUE(kit::WaitUntil([&] { return kit::ReadFile(gameDir + "events.txt") == "hello\n"; }));

  // After Uninit the context no longer reports the game, yet the game's process is still running,
  // so the test kills and reaps it itself.
  context.Uninit();
  EXPECT_EQ(context.GetGamePid(), 0u);
  EXPECT_TRUE(context.GetGameWnds().empty());
  EXPECT_FALSE(context.PostGameEvent("after the stop"));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A game killed without any word to the launcher sets the host's exit code to
// kExitGameEndedUnexpectedly, which messages are pumped for, for up to 30 s.
TEST(ChannelContextGame, AGameKilledWhileItRunsEndsTheRunWithItsOwnExitCode) {
  ContextWorld place;
  const std::string libraryDir = place.world.Path("launcher/");
  const std::string gameDir = place.world.Path("games/demo/");
  fs::create_directories(libraryDir);
  fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir + "playhost.dll");
  kit::PlaceProgram(DV_DEMO_GAME, gameDir + "game.exe");
  std::ofstream(gameDir + "game_script.json") << json{{"window", false}, {"stay_open", true}}.dump();

  ChannelContext context(place.host, place.Parts());
  auto bridge = std::make_shared<GameStartBridge>(GameStartBridgeLimits(), fs::path(libraryDir).wstring());
  context.SetGameStart(bridge);
  ASSERT_TRUE(bridge->Start(fs::path(gameDir).wstring(), L"game.exe", "{}", &context));
  kill(bridge->GetGamePid(), SIGKILL);

  EXPECT_TRUE(
      kit::PumpUntil([&] { return place.host.exitCode == kExitGameEndedUnexpectedly; }, std::chrono::seconds(30)));
  context.Uninit();
}

}  // namespace
}  // namespace GAMELAUNCHER

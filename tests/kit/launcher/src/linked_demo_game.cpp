/*
 * Sets up a runnable demo game inside a temporary world. The constructor copies the playhost
 * library into games/lib, places the demo game program and its script under games/dv, and builds a
 * start bridge that points at the library folder. Configure aims a launcher config at that game
 * folder and executable. The destructor stops the bridge, then kills and reaps any game process
 * the bridge reported.
 */
#include "kit/linked_demo_game.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "kit/placed_program.h"

namespace kit {

namespace fs = std::filesystem;

LinkedDemoGame::LinkedDemoGame(TempWorld& world, const std::string& gameScript) : gameDir(world.Path("games/dv/")) {
  const std::string libraryDir = world.Path("games/lib/");
  fs::create_directories(libraryDir);
  fs::copy_file(DV_PLAYHOST_LIBRARY, libraryDir + "playhost.dll");
  PlaceProgram(DV_DEMO_GAME_PROGRAM, gameDir + "game.exe");
  world.WriteFile("games/dv/game_script.json", gameScript);
  bridge = std::make_shared<GAMELAUNCHER::GameStartBridge>(GAMELAUNCHER::GameStartBridgeLimits(),
                                                           fs::path(libraryDir).wstring());
}

LinkedDemoGame::~LinkedDemoGame() {
  // The pid is read before Stop, so the kill below targets the game this bridge was running; a pid
  // of 0 means there is no game to kill.
  const int pid = bridge->GetGamePid();
  bridge->Stop();
  if (pid != 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

void LinkedDemoGame::Configure(GAMELAUNCHER::GameConfig& config) const {
  config.gameFolder.Set(gameDir);
  config.exeName = "game.exe";
}

}  // namespace kit

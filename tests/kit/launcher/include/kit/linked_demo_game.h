// The demo game (outside/game) started through a real game-start bridge and playhost.dll, for a
// channel state in the test's process that talks to its game: the library in a folder of the world,
// the game as "games/dv/game.exe" with its script beside it. When the object goes, the bridge stops
// and the game is ended.
#pragma once

#include <memory>
#include <string>

#include "core/app/relay/game_message_sink.h"
#include "core/app/start/game_start_bridge.h"
#include "core/base/config/game_config.h"
#include "kit/temp_world.h"

namespace kit {

class LinkedDemoGame {
 public:
  // gameScript: the game's game_script.json.
  LinkedDemoGame(TempWorld& world, const std::string& gameScript);
  ~LinkedDemoGame();
  LinkedDemoGame(const LinkedDemoGame&) = delete;
  LinkedDemoGame& operator=(const LinkedDemoGame&) = delete;

  // The game's folder and executable name, for the configuration a state starts it with.
  void Configure(GAMELAUNCHER::GameConfig& config) const;

  // The game's folder, with its trailing separator; the script's relative files are in it.
  const std::string gameDir;
  std::shared_ptr<GAMELAUNCHER::GameStartBridge> bridge;
  GAMELAUNCHER::GameMessageSink sink;
};

}  // namespace kit

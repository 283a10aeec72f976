// Runs one game message: sets the launch status and the process exit code, hides or ends the
// launcher, shows notices, and calls the matching operation of the channel state (skipped when
// there is none). Messages that are no command, and commands it does not know, are ignored.
//
// Threads: UI thread; it calls out with no lock held.
#pragma once

#include <string_view>

#include "core/app/relay/game_command.h"
#include "core/app/relay/game_command_targets.h"

namespace GAMELAUNCHER {

class GameCommandDispatcher {
 public:
  explicit GameCommandDispatcher(GameCommandTargets& targets) : targets_(targets) {}

  void Dispatch(std::string_view message);
  // The game's process ended. Unless it said it closed (command 409), the run ends as for a
  // closed game, with the exit code of a game that ended unexpectedly.
  void OnGameEnded();
  // The game said it ended (command 295); stays set for the rest of the run.
  bool gameExited() const { return gameExited_; }

 private:
  void Run(const GameCommand& command);
  void OnAssociationResult(int32_t code);
  void OnVerificationResult(int32_t code);
  void OnPushNotice(const Json::Value& root);
  void OnGameClosed();
  // What closing the game tells the channel, after the exit code is set.
  void EndWithTheGame();

  GameCommandTargets& targets_;
  bool gameExited_ = false;
  bool gameClosed_ = false;
};

}  // namespace GAMELAUNCHER

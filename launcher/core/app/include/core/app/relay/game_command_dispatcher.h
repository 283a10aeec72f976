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
  // The game said it ended (command 295); stays set for the rest of the run.
  bool gameExited() const { return gameExited_; }

 private:
  void Run(const GameCommand& command);
  void OnAssociationResult(int32_t code);
  void OnVerificationResult(int32_t code);
  void OnPushNotice(const Json::Value& root);
  void OnGameClosed();

  GameCommandTargets& targets_;
  bool gameExited_ = false;
};

}  // namespace GAMELAUNCHER

// The update-and-start flow, which the channel context's messages run on the UI thread. It comes
// with the game start, the runtime check and the game-execution report; a channel context without
// it cannot start a game, checks for no update and reports nothing.
#pragma once

namespace GAMELAUNCHER {

class ChannelFlow {
 public:
  virtual ~ChannelFlow() = default;

  // Starts the game (message 4025); false when it could not be started.
  virtual bool StartGameNow() = 0;
  // Checks for an update, then starts the game (also on message 4029, unless the channel's hook
  // takes the run over).
  virtual void StartUpgradeOrGame() = 0;
  // Asked before an exit while the game never showed its window: false keeps the launcher running
  // (the player accepted a runtime install). True lets the exit go on.
  virtual bool CheckVcRuntime() { return true; }
  // The game ended normally (game command 409).
  virtual void ReportGameExecution() {}
  // At the channel's shutdown: ends what the flow runs, without waiting.
  virtual void Stop() {}
};

}  // namespace GAMELAUNCHER

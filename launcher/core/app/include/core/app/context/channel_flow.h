// The update-and-start flow and the game-command relay, which the channel context's messages run
// on the UI thread. They come with the game start; a channel context without them cannot start a
// game, checks for no update and has no game messages to drain.
#pragma once

namespace GAMELAUNCHER {

class ChannelFlow {
 public:
  virtual ~ChannelFlow() = default;

  // Starts the game (message 4025); false when it could not be started.
  virtual bool StartGameNow() = 0;
  // Checks for an update, then starts the game (message 4029 on every channel but Epic).
  virtual void StartUpgradeOrGame() = 0;
  // Hands the game's queued messages to the command dispatcher (message 4026).
  virtual void DrainGameMessages() = 0;
};

}  // namespace GAMELAUNCHER

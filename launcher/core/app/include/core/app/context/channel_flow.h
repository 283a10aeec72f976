// The update-and-start flow, which the channel context's messages run on the UI thread. It comes
// with the game start; a channel context without it cannot start a game and checks for no update.
#pragma once

namespace GAMELAUNCHER {

class ChannelFlow {
 public:
  virtual ~ChannelFlow() = default;

  // Starts the game (message 4025); false when it could not be started.
  virtual bool StartGameNow() = 0;
  // Checks for an update, then starts the game (message 4029 on every channel but Epic).
  virtual void StartUpgradeOrGame() = 0;
};

}  // namespace GAMELAUNCHER

// What the game's commands act on besides the channel state: the launcher's window, exit and exit
// code, the launch watch, the game-execution report, the push window and the way back to the
// launcher. The channel context provides them.
//
// Threads: UI thread.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

class ChannelState;

// The push notification the game asks for (texts in UTF-8, as the game sent them).
struct PushNotice {
  std::string title;
  std::string text;
  std::string iconUrl;
  std::string delaySec;
};

class GameCommandTargets {
 public:
  virtual ~GameCommandTargets() = default;

  // Null when the installation has none.
  virtual ChannelState* commandState() = 0;
  // Hides the launcher window; the process keeps running.
  virtual void HideLauncher() = 0;
  // The orderly exit, telling the channel.
  virtual void ExitLauncher() = 0;
  // What the process returns once the run has ended (exit_codes.h).
  virtual void SetExitCode(int32_t code) = 0;
  // The notice that the game could not be associated; closing it tells the channel the game is
  // closed.
  virtual void ShowAssociationFailure() = 0;
  // The launch-time-out watch, when one runs.
  virtual void StopLaunchWatch() = 0;
  virtual void CompleteLaunchWatch() = 0;
  // gameExited: the game said it ended on its own, and the report has nothing to do.
  virtual void ReportGameExecution(bool gameExited) = 0;
  virtual void ShowPushNotice(const PushNotice& notice) = 0;
  // The game handed the player back: forget the game, show the launcher, check the version again.
  virtual void ReturnToLauncher() = 0;
};

}  // namespace GAMELAUNCHER

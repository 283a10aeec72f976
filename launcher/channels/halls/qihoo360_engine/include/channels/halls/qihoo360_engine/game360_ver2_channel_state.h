// The 360 game engine channel's state (channel id kGame360Ver2ChannelId). It reads no command
// line: once the game's window exists it starts the 360 game engine for it, and answers the game's
// bind requests with the engine's game parameter, whose uid becomes the player's id. A request
// that comes before the engine has a parameter waits, and is answered when the engine starts. The
// game's payments go to the engine's payment window; the launcher's exit releases the engine.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <memory>
#include <string>

#include "channels/halls/qihoo360_engine/game_engine360.h"
#include "channels/shared/qihoo360_common/qihoo360_channel_state.h"

namespace GAMELAUNCHER {

class Game360Ver2ChannelState : public Qihoo360ChannelState {
 public:
  explicit Game360Ver2ChannelState(CommonChannelParts parts = CommonChannelParts());

  // Starts the engine for the game's window, then answers a waiting bind request.
  void OnGameStarted() override;
  // The bind request (its exact name); the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;
  // The engine's payment window, with the player's id and the game's app key around the game's
  // five texts; non-text members are passed as "".
  void Pay(const std::string& paramsJson) override;
  void OnExitApp() override;

  // Nothing to read: always true, code 0.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  // Answers the game with the engine's game parameter when there is one and the game asked (now,
  // or earlier while there was none).
  void BindSession(bool fromGame);

  GameEngine360 engine_;
  bool bindPending_ = false;  // a request found no parameter yet
};

}  // namespace GAMELAUNCHER

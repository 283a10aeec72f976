// The Epic channel's state (channel id kEpicChannelId). The Epic Games launcher starts the game:
// there is no sign-in and no command line to read. The launcher window starts the update and game
// start shortly after it exists; the game gets the common parameters plus the binding and
// brand-SDK values; payments are not handled (the game gets no answer). Everything else is the
// common channel's.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <memory>
#include <string>

#include "channels/store/epic/epic_settings.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class EpicChannelState : public CommonChannelState {
 public:
  explicit EpicChannelState(CommonChannelParts parts = CommonChannelParts());

  // Asks the launcher window for its retry timer, whose tick starts the program.
  void OnAction() override;
  // On success the launcher window hides; the game runs on.
  bool StartGame(std::shared_ptr<GameStartBridge> host, std::shared_ptr<GameConfig> config,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  // The notice that the account was signed in elsewhere; closing it ends the launcher. Without a
  // window the launcher ends at once.
  void OnRevKickedOut() override;

  // Arguments, whatever they are, change nothing.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;
};

}  // namespace GAMELAUNCHER

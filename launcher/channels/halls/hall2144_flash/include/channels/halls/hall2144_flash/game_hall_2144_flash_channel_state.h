// The 2144 flash hall channel's state (channel id kHall2144FlashChannelId). The hall logs the
// player in itself and starts the launcher with the player's token, a source and an extension
// value, which the game gets unchanged as its SDK token, app id and app secret. Payment pages open
// in the IE pay window above the game; when the launcher ends, the hall's companion program starts.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class GameHall2144FlashChannelState : public CommonChannelState {
 public:
  explicit GameHall2144FlashChannelState(CommonChannelParts parts = CommonChannelParts());

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // Starts the update check and the game: Init succeeds only with a token.
  void OnAction() override;
  // Hides the launcher window once the game has started.
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the launcher.
  void OnRevKickedOut() override;
  // Starts the hall's companion program.
  void OnExitApp() override;
  // The "url" of the parameters in an IE pay window of its own, owned by the game's window.
  void Pay(const std::string& paramsJson) override;

  // 103 for a line that yields nothing, 102 without a token.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  std::wstring commandLine_;
  std::wstring token_;
  std::wstring source_;
  std::wstring fcExt_;
};

}  // namespace GAMELAUNCHER

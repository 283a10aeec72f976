// What the two 360 channels share. Their partner library knows the player, so the launcher checks
// for no update: the game starts as soon as the launcher window is up. The window reads the
// service and join links but never hides through custom.dat; open mode 1 (a page inside the hall)
// opens nothing; a kicked-out player gets the restart notice; the launcher ends with the game.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <string>

#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class Qihoo360ChannelState : public CommonChannelState {
 public:
  using CommonChannelState::CommonChannelState;

  // No update check and no launch progress.
  bool ShowStartProgress() override { return false; }
  // The launcher window exists only after Init succeeded, so the game can start at once.
  void OnAction() override;
  void OpenUrl(std::string paramsJson, int openMode) override;
  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the launcher.
  void OnRevKickedOut() override;
  // The common keys and the service and join links; not wnd_visible.
  bool LoadResource() override;
};

}  // namespace GAMELAUNCHER

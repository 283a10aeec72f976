// The GuangFan hall channel's state (channel id kGuangFanChannelId). The player logs in on the
// GuangFan page (res/data/gfchannel) in the IE login window before the launcher window exists; the
// code the page lands with is exchanged with the game's server for the partner's login data, a
// token and the account, which the game gets in its parameters. Payment pages open in the pay
// window over the game.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <memory>
#include <string>

#include "core/app/state/common_channel_state.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

class GameHallGuangFanChannelState : public CommonChannelState {
 public:
  explicit GameHallGuangFanChannelState(CommonChannelParts parts = CommonChannelParts());

  // When the settings hide the window, the update runs without the progress.
  bool ShowStartProgress() override;
  // Starts the program after a login; otherwise the launcher window retries.
  void OnAction() override;
  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the game's process and the launcher.
  void OnRevKickedOut() override;
  // After a login: the "url" of the parameters in a new pay window over the game.
  void Pay(const std::string& paramsJson) override;

  // The login; false (error 102) when the player closed the page or the exchange failed.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The base keys, the service and join links and the login page address.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  // The login window, then the code exchange; true unless the player is refused.
  bool Login();
  // The login window's result.
  bool OnWebLoginResult(const int& ret, const QLKITDLL::tagPFUserInfo& info);
  // Exit code 159 and the report of a login that ended without the player.
  void Refuse();
  void ExchangeCode();

  QLKITDLL::tagPFUserInfo userInfo_;
  bool loggedIn_ = false;
  bool refused_ = false;
};

}  // namespace GAMELAUNCHER

// The Steam channel's state (channel id kSteamChannelId). The player's identity comes from the
// Steam client (its ticket, user id and UI language go to the game); the game starts without the
// update check once the launcher window exists. The game's "Steam_LoginBind" runs the account
// binding, whose outcome goes to the game as one line. Without a Steam client the start-up fails.
//
// Threads: UI thread.
#pragma once

#include <memory>
#include <string>

#include "channels/store/steam/account_bind_client.h"
#include "channels/store/steam/steam_client.h"
#include "channels/store/steam/steam_settings.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

struct SteamChannelParts {
  CommonChannelParts common;
  SteamClientValues client;  // none: no Steam client runs
  std::string accountUnionOrigin = kAccountUnionOrigin;
};

class SteamChannelState : public CommonChannelState {
 public:
  explicit SteamChannelState(CommonChannelParts parts = CommonChannelParts());
  explicit SteamChannelState(SteamChannelParts parts);

  // The Steam client for the configuration's op_app_id, read as std::stoi reads it ("-7" is a
  // number; only a text it cannot read is logged), then the common start-up.
  bool Init(ChannelContext* ctx, std::shared_ptr<GameConfig> config) override;
  void Uninit() override {}
  // The binding's requests end at once; their results are dropped.
  void StopCalls() override { binding_.StopRequests(); }
  bool ShowStartProgress() override { return false; }
  // Starts the program when the client's values were read, else the window's start poll.
  void OnAction() override;
  void OnRevGameClosed() override;
  // The "invalid user token" notice when the window shows, then the end of the run.
  void OnRevKickedOut() override;
  // As every channel, but an address meant for the Steam overlay (open mode 1) opens nothing.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // "Steam_LoginBind" starts the binding; every action then goes to the common handler.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // Reads the ticket, user id and language from the client; an empty ticket or user id ends the
  // run.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

  // The binding's outcome: -100 closes the game, anything else goes to the game.
  void OnBindResult(int code, const std::string& data);

 private:
  SteamClient client_;
  AccountBindClient binding_;
  std::string ticket_;
  std::string userId_;
  std::string steamLang_;
  bool argsOk_ = false;
};

// The game's message for a binding result: {"code", "data", "steam_callback":"Steam_LoginBind"}
// on one line.
std::string SteamBindResultText(int code, const std::string& data);

}  // namespace GAMELAUNCHER

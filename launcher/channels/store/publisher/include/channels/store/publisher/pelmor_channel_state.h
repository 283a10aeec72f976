// The publisher channel's state (channel id kPelMorChannelId), the one channel on the publisher's
// SDK. Its start-up signs the player in and logs into the game through the sign-in window; the game
// account id and token become the configuration's user_id and user_key, which the game gets. The
// launcher window then starts the update and the game; the game's payments open the SDK's payment
// page, and the end of the run shuts the SDK down (also when the sign-in failed, so that none of
// the SDK's threads runs into the end of the process).
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "channels/store/publisher/publisher_settings.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

// What a successful sign-in hands the game.
struct PelMorGameLogin {
  std::string accountId;
  std::string accessToken;
};
// Signs the player in and logs into the game with the app key; nothing when that did not succeed.
using PelMorSignIn = std::function<std::optional<PelMorGameLogin>(const std::string& appKey)>;

// The sign-in window of the application, run modally.
std::optional<PelMorGameLogin> SignInThroughLoginWnd(const std::string& appKey);

// The server and role ids of a payment command: each when it is a JSON string, else "".
std::pair<std::string, std::string> PelMorPaymentIds(const std::string& paramsJson);

class PelMorChannelState : public CommonChannelState {
 public:
  explicit PelMorChannelState(CommonChannelParts parts = CommonChannelParts());

  // The sign-in HandleArgs runs; null: SignInThroughLoginWnd.
  void UseSignIn(PelMorSignIn signIn) { signIn_ = std::move(signIn); }

  // Starts the update and the game once the sign-in succeeded.
  void OnAction() override;
  // On success the launcher window hides; the game runs on.
  bool StartGame(std::shared_ptr<GameStartBridge> host, std::shared_ptr<GameConfig> config,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  // The notice that the token is no longer valid; closing it ends the launcher. Without a visible
  // window the launcher ends at once.
  void OnRevKickedOut() override;
  void OnExitApp() override;
  // The SDK's results from now on are dropped.
  void Uninit() override;
  // Opens the SDK's payment page for the server and role of the command, also when they are unusable.
  void Pay(const std::string& paramsJson) override;

  // The sign-in; the command line is not read. False when the player did not get into the game.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  PelMorSignIn signIn_;
  bool loggedIn_ = false;
};

}  // namespace GAMELAUNCHER

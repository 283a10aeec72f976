// The DvT3 desktop hall channel's state (channel id kDvT3ChannelId). The hall starts the launcher
// directly or through its URL protocol, maybe with a one-time login code. A code that the
// Bintang service takes logs the player in and opens the plain login window with the cookie set;
// otherwise (no arguments, no code, a refused code) the login window opens with the installer's
// mark ("?fileparam=", from InsPackCon.ini). Start-up goes on only after a login: a closed
// window, or one that ended without any answer, ends it with 159 and no box; a window that ended
// with another answer, with 159 after the failure notice. Every answer of the window sets 159, a
// login too: a run that ends before the game reports its end (the close button, say) ends with it.
#pragma once

#include <string>

#include "channels/shared/web_hall/web_hall_channel_state.h"
#include "channels/home/dvt3/game_hall_dvt3_web_login.h"

namespace GAMELAUNCHER {

class GameHallDvT3ChannelState : public WebHallStateOver<GameHallDvT3WebLogin> {
 public:
  explicit GameHallDvT3ChannelState(CommonChannelParts parts = CommonChannelParts());

  void OnRevKickedOut() override;
  // 103 without a command line, 104 when the login fails.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  // Appends the reply's cookie parts; true when it logged the player in.
  bool BintangConnect(const std::string& code);
  // The login window with the installer's mark; start-up ends with 159 unless a login arrives.
  bool ConnectGameLobby();
  // The plain login window, the exchange's cookie set.
  bool ConnectGameLobbyWithCookie();
  // Opens the window at url; false unless it ended logged in.
  bool OpenLogin(const std::string& url);

  std::wstring fileParam_;
  bool loginFailed_ = false;
};

}  // namespace GAMELAUNCHER

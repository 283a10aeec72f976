// The Dravon web hall channel's state (channel id kDravonWebChannelId). The hall starts the
// launcher, maybe with a one-time login code ("/flag=CODE"): the code is exchanged with the hall's
// Bintang service for a login cookie and the hall's CPS text, then the hall's login page opens in
// the browser-window library with the game, the channel, the CPS values (kept in the CPS file for
// the runs without) and the version. Start-up goes on only after a login: a closed page ends it
// with 159 and no box, a page that ended without a result with 159 after the failure notice.
#pragma once

#include <string>

#include "channels/home/dravon_web/game_hall_dravon_web_login.h"
#include "channels/shared/web_hall/web_hall_channel_state.h"

namespace GAMELAUNCHER {

class GameHallDravonChannelState : public WebHallStateOver<GameHallDravonWebLogin> {
 public:
  explicit GameHallDravonChannelState(CommonChannelParts parts = CommonChannelParts());

  void OnRevKickedOut() override;
  // The code exchange when the command line has "/flag", then the login page; 102 when it fails.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  // The cookie from the reply; the reply's CPS text into cpsText either way.
  bool BintangConnect(const std::string& code, std::string& cpsText);
  // False when the page ended without a login.
  bool ConnectGameLobby(const std::string& cpsText);
  std::string LoginUrl(const std::string& cpsText);

  bool loginClosed_ = false;
};

}  // namespace GAMELAUNCHER

// The 2144 hall channel's state (channel id kHall2144ChannelId). The hall starts the launcher with
// its window's handle, the player's token, a source, a server id and an extension value; the
// player then logs in on the hall's login page, in the browser-window library's login window, and
// the record the page delivers becomes the player's keys in the game's parameters.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The login
// window's callback comes on the UI thread, before the window's call returns.
#pragma once

#include <string>

#include "channels/halls/hall2144/game_hall_2144_web_login.h"
#include "channels/shared/hall2144_family/hall2144_family_state.h"
#include "channels/halls/hall2144/hall2144_login_url.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

class GameHall2144ChannelState : public Hall2144FamilyState {
 public:
  explicit GameHall2144ChannelState(CommonChannelParts parts = CommonChannelParts());
  // Ends the browser engines once more.
  ~GameHall2144ChannelState() override;

  // The link the login and the hall's messages go through; the process's until this is called.
  void UseWebLogin(GameHall2144WebLogin& webLogin) { webLogin_ = &webLogin; }

  std::string BuildGameParams() override;

 protected:
  HallWebLink& link() override { return *webLogin_; }
  bool TakeArgs(const Hall2144Args& args) override;
  // The login page; a closed window sets the exit code 159, tells the hall's window and fails
  // the login, even when the page also delivered a record. Any result without a user id, or none
  // at all, is a failed login.
  bool LogIn() override;

 private:
  bool OnWebLoginResult(const int& code, const QLKITDLL::tagPFUserInfo& info);

  GameHall2144WebLogin* webLogin_;
  Hall2144LoginValues loginValues_;
  QLKITDLL::tagPFUserInfo userInfo_;
  bool userLoggedIn_ = false;
  bool loginClosed_ = false;
};

}  // namespace GAMELAUNCHER

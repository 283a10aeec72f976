// The XinYou173 hall channel's state (channel id kXinYou173ChannelId). The player logs in on the
// hall's web page (the configuration's "bintang_url") in the browser-window library, during
// start-up: the page's answer gives the user id and the server id, and its whole text goes to the
// game. Without both the start is refused (HandleArgs fails with 102): when the player closed the
// page, or the library gave no answer, without a notice; a login the page refused, after the
// "login game failed" notice. The game's pages and its payment page open in web windows of the
// library.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The library calls
// the login callback on this thread before the page call returns.
#pragma once

#include <string>

#include "channels/halls/xinyou173/xinyou173_settings.h"
#include "channels/halls/xinyou173/xinyou173_web_login.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

class XinYou173ChannelState : public CommonChannelState {
 public:
  explicit XinYou173ChannelState(CommonChannelParts parts = CommonChannelParts());
  // Ends the web engines the login left.
  ~XinYou173ChannelState() override;

  // The web login that HandleArgs and the game's pages use; null takes the process's.
  void UseWebLogin(XinYou173WebLogin* webLogin) { webLogin_ = webLogin; }

  // The update check and the progress only while the window shows.
  bool ShowStartProgress() override;
  // Start-up got here logged in: the hardware report, then the program.
  void OnAction() override;
  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the game, then the launcher.
  void OnRevKickedOut() override;
  // Open mode 1 is a web window of the library; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // The payment page in a small web window of the library, once logged in.
  void Pay(const std::string& paramsJson) override;

  // Logs the command line, its secrets masked, and runs the web login; 102 when it fails.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys, wnd_visible, the service and join links and login_page_url.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  bool Login();
  bool OnWebLoginResult(const int& code, const std::string& data);
  // Refuses the start with 159, so that start-up shows no box of its own; a login the page
  // refused (code 200) gets the "login game failed" notice instead.
  void RefuseLogin(int code);
  XinYou173WebLogin& webLogin() const { return webLogin_ ? *webLogin_ : XinYou173WebLogin::GetInstance(); }
  void ReportLogin(const char* eventId, const char* label, const char* result) const;

  XinYou173WebLogin* webLogin_ = nullptr;
  QLKITDLL::tagPFUserInfo userInfo_;
  bool loggedIn_ = false;     // a login gave both values
  bool loginFailed_ = false;  // a login was refused or the page closed; nothing clears it
};

}  // namespace GAMELAUNCHER

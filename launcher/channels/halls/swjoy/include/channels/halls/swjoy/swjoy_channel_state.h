// The Swjoy hall channel's state (channel id kSwjoyChannelId). The hall starts the launcher with
// its window's handle and the player's token; the player logs in on Swjoy's OAuth2 page in the
// login window, whose code the game's own server exchanges for the partner's login data and the
// player's account; both, and the code as user_id, reach the game in its parameters. The hall
// hears of a login that ends without a game and of the launcher's exit after a login (type 1),
// and gets the token once the game verified the player (type 2). Payment and other pages open in
// the browser-window library's windows.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The login and the
// exchange run inside Init, while the player waits.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "channels/halls/swjoy/swjoy_hall_args.h"
#include "channels/halls/swjoy/swjoy_settings.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

class GameHallSwjoyWebLogin;

class GameHallSwjoyChannelState : public CommonChannelState {
 public:
  explicit GameHallSwjoyChannelState(CommonChannelParts parts = CommonChannelParts());

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }
  // The web login the state uses; the process's until this is called.
  void UseWebLogin(std::shared_ptr<GameHallSwjoyWebLogin> webLogin) { webLogin_ = std::move(webLogin); }

  // Starts the program after a login; otherwise the launcher window waits for ever.
  void OnAction() override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // Hides the launcher and hands the hall the token.
  void OnVerifySuccess() override;
  // Tells the hall the launcher ends, after a login.
  void OnExitApp() override;
  // Open mode 1: a web window of the browser-window library; any other: as every channel.
  // Web addresses (http, https) only.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // After a login: the "url" in a web window of the browser-window library.
  void Pay(const std::string& paramsJson) override;

  // Reads the command line, then the login; 103 for no command line, 104 for a login that failed.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys, the links and the login page; not wnd_visible: the window always shows.
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // The login window's result: ret 0 with a record (its user_id the code), 1 for its close button.
  bool OnWebLoginResult(const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& info);

  const SwjoyHallArgs& hallArgs() const { return args_; }
  const std::wstring& fileParam() const { return fileParam_; }
  bool loggedIn() const { return loggedIn_; }

 private:
  // The OAuth2 login and the exchange; false when the player refused it or the exchange failed.
  bool Login();
  bool ExchangeCode(const std::string& code);
  // The login page with the redirect address and the game's tag.
  std::wstring LoginPageUrl() const;
  GameHallSwjoyWebLogin& webLogin() const;

  std::wstring commandLine_;
  std::shared_ptr<GameHallSwjoyWebLogin> webLogin_;
  SwjoyHallArgs args_;
  std::wstring fileParam_;
  QLKITDLL::tagPFUserInfo userInfo_;
  bool loggedIn_ = false;
  bool refused_ = false;
  // The partner's login data and the player's account from the exchange.
  std::string swMsg_;
  std::string swAccount_;
};

}  // namespace GAMELAUNCHER

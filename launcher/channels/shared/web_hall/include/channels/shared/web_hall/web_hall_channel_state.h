// What the platform's two web halls (Dravon, DvT3) share over CommonChannelState: the login
// result record and cookie that their browser login hands back, the game's parameters built from
// them, the game's pages and payment in the browser-window library, and the engine processes of
// that library, ended when the state goes.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The library calls
// the login callbacks on this thread before its login call returns.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <json/value.h>

#include "core/app/browser/hall_web_windows.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

class WebHallChannelState : public CommonChannelState {
 public:
  explicit WebHallChannelState(CommonChannelParts parts = CommonChannelParts());
  // Ends this installation's web engines.
  ~WebHallChannelState() override;

  // The command line HandleArgs reads in place of the process's.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  bool ShowStartProgress() override { return true; }
  // Start-up got here logged in: the hardware report, then the program.
  void OnAction() override;
  void OnRevGameClosed() override;
  // Open mode 1 is a 1200 x 850 web window of the library; any other opens the "url" as every
  // channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // The payment page in a 1200 x 850 web window, once logged in.
  void Pay(const std::string& paramsJson) override;
  // The common keys, the service and join links and login_page_url; wnd_visible is not read.
  bool LoadResource() override;

 protected:
  // The web login's result codes: logged in, and closed by the player.
  static constexpr int kLoginSucceeded = 0;
  static constexpr int kLoginClosed = 1;

  std::wstring CommandLine() const;
  // The web windows of the channel's login bridge.
  virtual HallWebWindows& webWindows() = 0;
  // The common game parameters with the login's user, its cookie and exe_extra_parame.
  Json::Value WebHallGameParams() const;
  // Logs the code and reports 80301; with code 0 takes the record and counts as logged in (true).
  bool TakeLoginResult(int code, const QLKITDLL::tagPFUserInfo& info);
  // The player closed the login (code 1): start-up ends with 159, reported as 80302.
  void RefuseClosedLogin();
  // A login that ended without a result: the failure notice; start-up ends with 159.
  void RefuseUnfinishedLogin();
  // After the login call: false when refused; a login that ended without a result gets the
  // failure notice; true once logged in.
  bool FinishLogin(bool refused);
  void Report(const char* eventId, const char* label, const char* value) const;

  std::optional<std::wstring> commandLine_;
  QLKITDLL::tagPFUserInfo userInfo_;
  std::string cookie_;
  bool loggedIn_ = false;
};

// The state over the channel's login bridge (GameHallDravonWebLogin, GameHallDvT3WebLogin).
template <class Bridge>
class WebHallStateOver : public WebHallChannelState {
 public:
  using WebHallChannelState::WebHallChannelState;

  // The web login that HandleArgs and the game's pages use; null takes the process's.
  void UseWebLogin(Bridge* webLogin) { webLogin_ = webLogin; }

 protected:
  Bridge& webLogin() const { return webLogin_ ? *webLogin_ : Bridge::GetInstance(); }
  HallWebWindows& webWindows() override { return webLogin(); }

 private:
  Bridge* webLogin_ = nullptr;
};

}  // namespace GAMELAUNCHER

// The WangYou channel's state (channel id kWangYouChannelId). A browser-mode channel: the player
// logs in on the local login page, whose commands (OnJsCommand) reach the WangYou account service,
// the user cache and the update service; "onIntoGame" makes the launcher window, and the core's
// flow then updates and starts the game. A login older than two minutes, and every later start of
// the run, is verified with the service first; only an accepted verification starts the game.
//
// Threads: those of PageLoginChannelState; the UI thread alone touches the session, the cache and
// the configuration's user.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channels/halls/wangyou/wangyou_account_calls.h"
#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/shared/page_login/page_account_cache.h"
#include "channels/shared/page_login/page_login_channel_state.h"

namespace GAMELAUNCHER {

class WangYouChannelState : public PageLoginChannelState {
 public:
  // ads: where the attribution of logins goes; nullptr is AdsReport::GetInstance().
  explicit WangYouChannelState(CommonChannelParts parts = CommonChannelParts(), AdsReport* ads = nullptr);

  // A login older than two minutes, and every later start, is verified with the service first;
  // the game starts whatever the service says.
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  // The top-up page in the browser host's payment window.
  void Pay(const std::string& paramsJson) override;

  // Asks the service's captcha settings, then opens the login page.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  using UiContinuation = std::function<void(const std::string& text, PageReply reply)>;

  bool RunPageCommand(int id, const std::string& data, PageReply reply) override;
  void OnLogin(const std::string& data, PageReply reply, bool registration);
  void OnSmallLogin(PageReply reply);
  void OnCaptchaValidate(const std::string& data, PageReply reply);
  void OnShowCaptcha(const std::string& data, PageReply reply);
  void OnLogout(PageReply reply);

  // One account call on a worker: the continuation runs on the UI thread with the reply text;
  // with directReply the page gets the text too.
  void PostSdkRequest(const char* path, PageFormParams params, PageReply reply, bool directReply,
                      UiContinuation continuation);
  void VerifySession(const std::string& sessionId, const std::string& sequence, const std::string& sessionKey,
                     UiContinuation continuation);
  void OnSdkConfigReply(const std::string& text);
  WangYouLoginReply::Outcome HandleLoginReply(WangYouLoginKind kind, const std::string& text);
  PageAccountCache Cache() const;

  bool firstStartDone_ = false;
  std::string sequence_;
  std::string sessionId_;
  std::string sessionKey_;
  std::string token_;
  std::string uuid_;
  std::string loginTs_;
  std::string account_;
  std::string registerCaptchaStatus_;
  std::string registerCaptchaType_;
  std::string loginCaptchaType_;
  int paySequence_ = 0;
  std::string encodedUserName_;
};

}  // namespace GAMELAUNCHER

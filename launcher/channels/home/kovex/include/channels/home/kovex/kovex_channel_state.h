// The KOVEX channel's state (channel id kKovexChannelId). A browser-mode channel: the player logs
// in on the local login page, whose commands (OnJsCommand) reach the KOVEX account service, the
// user cache and the update service; "onIntoGame" makes the launcher window, and the core's flow
// then updates and starts the game. A login two minutes old or older logs in again first with the
// credentials of the last accepted login; only an accepted one starts the game.
//
// Threads: those of PageLoginChannelState; the UI thread alone handles login replies and starts
// the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channels/home/kovex/kovex_login_reply.h"
#include "channels/home/kovex/kovex_user_cache.h"
#include "channels/shared/page_login/page_login_channel_state.h"

namespace GAMELAUNCHER {

// How a login came about.
enum class KovexLoginType { kAutomatic = 0, kPage = 1, kRegistration = 2 };

class KovexChannelState : public PageLoginChannelState {
 public:
  // ads: where the attribution of logins and registrations goes; nullptr is AdsReport::GetInstance().
  explicit KovexChannelState(CommonChannelParts parts = CommonChannelParts(), AdsReport* ads = nullptr);

  // A login two minutes old or older logs in again first; the game starts whatever the service
  // says.
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  // The payment page in the browser host's payment window.
  void Pay(const std::string& paramsJson) override;
  std::string BuildGameParams() override;

 private:
  using UiContinuation = std::function<void(const KovexLoginReply& reply)>;

  bool RunPageCommand(int id, const std::string& data, PageReply reply) override;
  void AccountLogin(const std::string& data, KovexLoginType type, UiContinuation then);
  void AcquireVfCode(const std::string& data, PageReply reply);
  void OnSmallLogin(PageReply reply);
  void OnLogout(PageReply reply);

  // Posts the form on a worker; then runs on the UI thread with the reply text.
  void PostAccountForm(const char* path, std::string form, std::function<void(const std::string&)> then);
  // What an answer to a login or registration changes; on the UI thread.
  void HandleLoginReply(const KovexLoginReply& reply, KovexLoginType type, const std::string& username,
                        const std::string& password, const std::string& replyText);
  void SendLoginWarning(const KovexLoginReply& reply, KovexLoginType type, const std::string& username,
                        const std::string& replyText);
  void ReportAdsEvent(KovexLoginType type);
  KovexUserCache Cache() const;

  std::string credentials_;  // {"password", "username"} of the last accepted login
  std::string loginTimestamp_;
};

}  // namespace GAMELAUNCHER

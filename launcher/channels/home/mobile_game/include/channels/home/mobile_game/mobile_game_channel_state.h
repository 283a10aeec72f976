// The mobile-game channel's state (channel id kMobileGameChannelId). The player logs in on the
// local login page (PageLoginChannelState); the account calls go to the maker's account service
// one after another on the state's request worker, a handler chaining the next, and a login it
// accepts (and the anti-addiction service allows) becomes the session: uuid and token for the
// game, the account's cache for the next start. "onIntoGame" creates the launcher window, which
// starts the game; a login older than the fresh bound, or a second start, verifies the session
// first; the game starts whatever the verification says.
//
// Threads: UI thread. The account calls run on the request worker and the QR polls on theirs;
// what they bring (the reply handlers, a confirmed QR login) reaches the UI thread through
// HandToUi(), so the session, the login's configuration values and the caches change there alone,
// one login after another. A login's anti-addiction query runs on the worker before that. The
// session is guarded by a lock never held across a call or a handler, for readers elsewhere.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <json/value.h>

#include "channels/home/mobile_game/mobile_game_login.h"
#include "channels/home/mobile_game/mobile_game_qr_pay_wnd.h"
#include "channels/home/mobile_game/mobile_game_qr_poll.h"
#include "channels/home/mobile_game/mobile_game_requests.h"
#include "channels/shared/page_login/page_account_cache.h"
#include "channels/shared/page_login/page_login_channel_state.h"

namespace GAMELAUNCHER {

// The session of the current login.
struct MobileGameSession {
  std::string sessionId;
  std::string sessionKey;
  std::string token;
  std::string uuid;
  std::string sequence;
  std::string loginTs;
  std::string opId;
  std::string opGameId;
};

class MobileGameChannelState : public PageLoginChannelState {
 public:
  explicit MobileGameChannelState(CommonChannelParts parts = CommonChannelParts());
  ~MobileGameChannelState() override;

  // Ends the QR polls, the account calls and the pay window, then the base's.
  void Uninit() override;
  // Ends the QR polls and the account calls at once, then the base's.
  void StopCalls() override;
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void OnGameStarted() override {}
  // Lets the browser host know, through its window operation; ends the browser's loop while no
  // launcher window exists.
  void OnExitApp() override;
  void Pay(const std::string& paramsJson) override;
  // "payorder_qrstatus": the game's word on the QR payment; the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // Names the install folder, then opens the login page.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

  // Stops (true) every running QR poll; the previous value.
  bool SetStopFlag(bool stop);

  MobileGameSession session() const;
  std::string chargeUrl() const;

 private:
  enum class LoginOutcome { kRefused, kBlocked, kAccepted };

  bool RunPageCommand(int id, const std::string& data, PageReply reply) override;
  // The page of the executable's folder, without the language.
  bool OpenLoginPage(PageCommandHandler handler) override;
  PageAccountCache Cache() const;

  // Signs with the key and queues the call to the API base URL + path. The handler runs on the UI
  // thread; the page's copy of the reply (forward) follows it there, or goes at once without one.
  void PostAccount(const std::string& path, PageFormParams params, const std::string& key, const PageReply& page,
                   bool forward, MobileGameReplyHandler handler = nullptr);
  // As PostAccount for a login whose reply the page gets: the worker asks the anti-addiction
  // service about the account, then AnswerLogin runs on the UI thread.
  void PostLogin(const std::string& path, PageFormParams params, const std::string& key, const PageReply& page);
  // onWorker runs on the request worker.
  void QueueCall(const std::string& path, PageFormParams params, const std::string& key, const PageReply& page,
                 bool forward, MobileGameReplyHandler onWorker);
  PageFormParams BaseParams(bool withTs) const;
  // device_id, os and channel_id (the op id).
  void AddDevice(PageFormParams& params) const;
  // The login's session (refused: nothing changes; blocked: the anti-addiction service refused the
  // account, and nothing changes either).
  LoginOutcome OnLoginResult(const std::string& reply, bool blocked);
  // The login page's answer to a password or session login.
  void AnswerLogin(const std::string& reply, bool blocked, const PageReply& page);
  void ClearUserCache(const std::string& uuid);

  void OnLogin(const std::string& arguments, const PageReply& reply);
  void OnGetMobileCode(const std::string& arguments, const PageReply& reply);
  void OnUserTypeReply(const std::string& phone, const std::string& reply, const PageReply& page);
  void OnPhoneLogin(const std::string& arguments, const PageReply& reply);
  void OnCheckCodeReply(const std::string& phone, const std::string& reply, const PageReply& page);
  void OnPhoneRegisterReply(const std::string& reply, const PageReply& page);
  void OnSmallLogin(const PageReply& reply);
  void OnVerifyToken(const PageReply& reply);
  void OnRegister(const std::string& arguments, const PageReply& reply);
  void OnCheckUserIsRealName(const PageReply& reply);
  void OnRealNameVerification(const std::string& arguments, const PageReply& reply);
  void OnGetResources(const PageReply& reply);
  void OnSet();
  void OnLogout(const PageReply& reply);
  void OnConfigReply(const std::string& reply);
  void OnQRCodeRequest(const PageReply& reply);
  void OnQrIndexReply(const std::string& reply, const PageReply& page);
  enum class QrKind { kLogin, kPay };
  // Replaces the kind's poll (the old one stopped, and joined on a worker); false when none could
  // start. Its result runs on the poll's worker.
  bool StartQrPoll(QrKind kind, const std::string& qrCodeId, MobileGameQrPoll::Result result);
  void PayQr(const Json::Value& params, const std::string& order);
  void StartPayQr(const std::string& order);
  void RequestConfig();
  // The launcher's parent folder's name when it extends "dvgame_" + sguid (the first such name is
  // kept), else ""; an accepted name fixes the install path in hardConfig.ini once.
  std::wstring GetInstallFolderName();

  bool startedOnce_ = false;
  std::atomic<int> userType_{-1};
  mutable std::mutex sessionLock_;
  MobileGameSession session_;  // guarded by sessionLock_
  std::string chargeUrl_;      // guarded by sessionLock_
  std::unique_ptr<MobileGameQrPayWnd> payWnd_;  // UI thread
  std::wstring installFolderName_;              // UI thread
  std::mutex pollLock_;
  std::unique_ptr<MobileGameQrPoll> loginPoll_;  // guarded by pollLock_
  std::unique_ptr<MobileGameQrPoll> payPoll_;    // guarded by pollLock_
  bool stopping_polls_ = false;                  // guarded by pollLock_
  MobileGameRequests requests_;  // last: its worker ends before the rest goes
};

}  // namespace GAMELAUNCHER

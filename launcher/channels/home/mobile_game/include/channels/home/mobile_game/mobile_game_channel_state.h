// The mobile-game channel's state (channel id kMobileGameChannelId). The player logs in on the
// local login page, whose commands reach OnPageCommand; the account calls go to the maker's
// account service through the request worker, and a login it accepts (and the anti-addiction
// service allows) becomes the session: uuid and token for the game, the account's cache for the
// next start. "onIntoGame" creates the launcher window, which starts the game; a login older than
// the fresh bound, or a second start, verifies the session first; the game starts whatever the
// verification says.
//
// Threads: UI thread, but for the reply handlers, which run on the request worker. The session is
// guarded by a lock never held across a call or a handler; answers the UI thread must act on
// reach it through the state's UI task owner.
#pragma once

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <json/value.h>

#include "channels/halls/hall_settings/hall_settings.h"
#include "channels/home/mobile_game/mobile_game_login.h"
#include "channels/home/mobile_game/mobile_game_qr_pay_wnd.h"
#include "channels/home/mobile_game/mobile_game_qr_poll.h"
#include "channels/home/mobile_game/mobile_game_requests.h"
#include "channels/home/mobile_game/mobile_game_user_cache.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/ui_tasks.h"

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

class MobileGameChannelState : public CommonChannelState {
 public:
  explicit MobileGameChannelState(CommonChannelParts parts = CommonChannelParts());
  ~MobileGameChannelState() override;

  // Ends the QR polls, the account calls and the pay window, then the base's.
  void Uninit() override;
  // Ends the QR polls and the account calls (the status query among them) at once.
  void StopCalls() override;
  bool ShowStartProgress() override;
  void OnAction() override;
  void SetStatus(uint16_t index) override;
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  void OnGameStarted() override {}
  // Lets the browser host know, through its window operation; ends the browser's loop while no
  // launcher window exists.
  void OnExitApp() override;
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& paramsJson) override;
  // "payorder_qrstatus": the game's word on the QR payment; the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // A command of the login page; true for every command, known or not.
  bool OnPageCommand(const std::string& command, const std::string& arguments, PageReply reply);

  // Stops (true) every running QR poll; the previous value.
  bool SetStopFlag(bool stop);

  MobileGameSession session() const;
  std::string chargeUrl() const;

 private:
  enum class LoginOutcome { kRefused, kBlocked, kAccepted };
  using PageCommand = void (MobileGameChannelState::*)(const std::string& arguments, const PageReply& reply);

  // Signs with the key and queues the call to the API base URL + path.
  void PostAccount(const std::string& path, PageFormParams params, const std::string& key, const PageReply& page,
                   bool forward, MobileGameReplyHandler handler = nullptr);
  PageFormParams BaseParams(bool withTs) const;
  // device_id, os and channel_id (the op id).
  void AddDevice(PageFormParams& params) const;
  // The login's session (refused: nothing changes; blocked: the anti-addiction service refuses).
  LoginOutcome OnLoginResult(const std::string& reply, bool checkMinor);
  // The login page's answer to a password or session login.
  void AnswerLogin(const std::string& reply, const PageReply& page);
  std::wstring HardConfigPath() const;
  void ClearUserCache(const std::string& uuid);

  void OnLogin(const std::string& arguments, const PageReply& reply);
  void OnGetMobileCode(const std::string& arguments, const PageReply& reply);
  void OnUserTypeReply(const std::string& phone, const std::string& reply, const PageReply& page);
  void OnPhoneLogin(const std::string& arguments, const PageReply& reply);
  void OnCheckCodeReply(const std::string& phone, const std::string& reply, const PageReply& page);
  void OnPhoneRegisterReply(const std::string& reply, const PageReply& page);
  void OnSmallLogin(const std::string& arguments, const PageReply& reply);
  void OnVerifyToken(const std::string& arguments, const PageReply& reply);
  void OnRegister(const std::string& arguments, const PageReply& reply);
  void OnCheckUserIsRealName(const std::string& arguments, const PageReply& reply);
  void OnRealNameVerification(const std::string& arguments, const PageReply& reply);
  void OnGetResources(const std::string& arguments, const PageReply& reply);
  void OnSet(const std::string& arguments, const PageReply& reply);
  void OnIntoGameStatus(const std::string& arguments, const PageReply& reply);
  void OnIntoGame(const std::string& arguments, const PageReply& reply);
  void OnLogout(const std::string& arguments, const PageReply& reply);
  void OnClose(const std::string& arguments, const PageReply& reply);
  void OnOpenNewWeb(const std::string& arguments, const PageReply& reply);
  void OnGetAutoLoginStatus(const std::string& arguments, const PageReply& reply);
  void OnSetAutoLoginStatus(const std::string& arguments, const PageReply& reply);
  void OnConfigReply(const std::string& reply);
  void OnQRCodeRequest(const std::string& arguments, const PageReply& reply);
  void OnQrIndexReply(const std::string& reply, const PageReply& page);
  enum class QrKind { kLogin, kPay };
  // Replaces the kind's poll (the old one stopped and joined first); false when none could start.
  bool StartQrPoll(QrKind kind, const std::string& qrCodeId, MobileGameQrPoll::Result result);
  void PayQr(const Json::Value& params, const std::string& order);
  void StartPayQr(const std::string& order);
  void RequestConfig();
  bool OpenLoginPage();
  // The launcher's parent folder's name when it extends "dvgame_" + sguid (the first such name is
  // kept), else ""; an accepted name fixes the install path in hardConfig.ini once.
  std::wstring GetInstallFolderName();

  const std::unordered_map<std::string, PageCommand> commands_;
  bool enterGameRequested_ = false;
  bool startedOnce_ = false;
  std::atomic<int> userType_{-1};
  std::atomic<bool> stopping_{false};  // set by the destructor; ends the calls a handler makes
  mutable std::mutex sessionLock_;
  MobileGameSession session_;  // guarded by sessionLock_
  std::string chargeUrl_;      // guarded by sessionLock_
  MobileGameUserCache cache_;
  std::unique_ptr<MobileGameQrPayWnd> payWnd_;  // UI thread
  HallSettings settings_;                       // UI thread
  std::wstring installFolderName_;              // UI thread
  std::mutex pollLock_;
  std::unique_ptr<MobileGameQrPoll> loginPoll_;  // guarded by pollLock_
  std::unique_ptr<MobileGameQrPoll> payPoll_;    // guarded by pollLock_
  bool stopping_polls_ = false;                  // guarded by pollLock_
  UiTaskOwner uiTasks_;
  MobileGameRequests requests_;  // last: its worker ends before the rest goes
};

}  // namespace GAMELAUNCHER

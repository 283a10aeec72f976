// The WangYou channel's state (channel id kWangYouChannelId). A browser-mode channel: the player
// logs in on the local login page, whose commands (OnJsCommand) reach the WangYou account service,
// the user cache and the update service; "onIntoGame" makes the launcher window, and the core's
// flow then updates and starts the game. A login older than two minutes, and every later start of
// the run, is verified with the service first; only an accepted verification starts the game.
//
// Threads: UI thread (the browser host calls the page's commands there). Account calls, the
// update-status query and the page's relayed requests run on workers the state owns: they call
// nothing of the state but hand their answers to the UI thread, which alone touches the session,
// the cache and the configuration's user; replies to the page go from either.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "channels/halls/hall_settings/hall_settings.h"
#include "channels/halls/wangyou/wangyou_account_calls.h"
#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/halls/wangyou/wangyou_user_cache.h"
#include "core/app/browser/browser_host_interface.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/owned_threads.h"
#include "core/base/tasks/ui_tasks.h"

namespace GAMELAUNCHER {

class WebLoginBridge;

class WangYouChannelState : public CommonChannelState {
 public:
  explicit WangYouChannelState(CommonChannelParts parts = CommonChannelParts());
  // Ends the running calls (a post stops at once, a query within its time limit) and joins them.
  ~WangYouChannelState() override;

  // The launcher window's wnd_visible.
  bool ShowStartProgress() override;
  // Starts the program once the page entered the game; otherwise the window retries.
  void OnAction() override;
  // "Game launch timeout" is not shown.
  void SetStatus(uint16_t index) override;
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  // Ends with the game when hardConfig.ini says restart_login=no; otherwise back to the login page.
  void OnRevGameClosed() override;
  // The notice; any button ends the game and the launcher.
  void OnRevKickedOut() override;
  // Open mode 1: a web window of the browser host (1000 x 600 unless the game gives a size);
  // otherwise the address as every channel opens it.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // The top-up page in the browser host's payment window.
  void Pay(const std::string& paramsJson) override;

  // Asks the service's captcha settings and opens the login page; 104 when it cannot be opened.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // The bridge to the browser host; the process's until this is called.
  void UseBridge(const WebLoginBridge& bridge) { bridge_ = &bridge; }

  // The login page's commands: true for a name it knows, false for one it leaves alone.
  bool OnJsCommand(const std::string& command, const std::string& data, PageReply reply);

  // Ends the running calls and joins them; the state then starts no more.
  void StopCalls();

 private:
  using UiContinuation = std::function<void(const std::string& text, PageReply reply)>;

  // Page commands.
  void OnLogin(const std::string& data, PageReply reply, bool registration);
  void OnSmallLogin(PageReply reply);
  void OnCaptchaValidate(const std::string& data, PageReply reply);
  void OnShowCaptcha(const std::string& data, PageReply reply);
  void OnGetResources(PageReply reply);
  void ShowSettingsWnd();
  void OnIntoGame();
  void OnIntoGameStatus(PageReply reply);
  void OnLogout(PageReply reply);
  void OnOpenNewWeb(const std::string& data);
  void OnGetAutoLoginStatus(PageReply reply);
  void OnSetAutoLoginStatus(const std::string& data);
  void OnH5RequestData(const std::string& data, PageReply reply);

  // One account call on a worker: the continuation runs on the UI thread with the reply text;
  // with directReply the page gets the text too.
  void PostSdkRequest(const char* path, PageFormParams params, PageReply reply, bool directReply,
                      UiContinuation continuation);
  void VerifySession(const std::string& sessionId, const std::string& sequence, const std::string& sessionKey,
                     UiContinuation continuation);
  void OnSdkConfigReply(const std::string& text);
  WangYouLoginReply::Outcome HandleLoginReply(WangYouLoginKind kind, const std::string& text);
  // Runs the body on a worker the state owns; false once the state stops.
  bool StartWorker(std::function<void()> body);
  WangYouUserCache Cache() const;
  const WebLoginBridge& Bridge() const;

  const WebLoginBridge* bridge_ = nullptr;
  std::unordered_map<std::string, int> jsCommands_;
  bool enteredGame_ = false;
  bool firstStartDone_ = false;
  HWND loginPage_ = nullptr;
  HallSettings settings_;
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

  std::atomic<bool> stopping_{false};
  UiTaskOwner uiTasks_;
  OwnedThreads workers_;  // last: joined before the rest goes
};

}  // namespace GAMELAUNCHER

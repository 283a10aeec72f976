// The KOVEX channel's state (channel id kKovexChannelId). A browser-mode channel: the player logs
// in on the local login page, whose commands (OnJsCommand) reach the KOVEX account service, the
// user cache and the update service; "onIntoGame" makes the launcher window, and the core's flow
// then updates and starts the game. A login two minutes old or older logs in again first with the
// credentials of the last accepted login; only an accepted one starts the game.
//
// Threads: UI thread (the browser host calls the page's commands there). Account calls, the
// update-status query and the page's relayed requests run on workers the state owns: they call
// nothing of the state but hand their answers to the UI thread, which alone handles login replies
// and starts the game; replies to the page go from either.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "channels/halls/hall_settings/hall_settings.h"
#include "channels/home/kovex/kovex_login_reply.h"
#include "channels/home/kovex/kovex_user_cache.h"
#include "core/app/browser/browser_host_interface.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/owned_threads.h"
#include "core/base/tasks/ui_tasks.h"

namespace GAMELAUNCHER {

class AdsReport;
class WebLoginBridge;

// How a login came about.
enum class KovexLoginType { kAutomatic = 0, kPage = 1, kRegistration = 2 };

class KovexChannelState : public CommonChannelState {
 public:
  // ads: where the attribution of logins and registrations goes; nullptr is AdsReport::GetInstance().
  explicit KovexChannelState(CommonChannelParts parts = CommonChannelParts(), AdsReport* ads = nullptr);
  // Ends the running calls (a post stops at once, a query within its time limit) and joins them.
  ~KovexChannelState() override;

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
  // The "invalid user token" notice; any button ends the game and the launcher.
  void OnRevKickedOut() override;
  // Open mode 1: a web window of the browser host; otherwise the address as every channel opens it.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // The payment page in the browser host's payment window.
  void Pay(const std::string& paramsJson) override;

  // Opens the login page; 104 when it cannot be opened.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // The bridge to the browser host; the process's until this is called.
  void UseBridge(const WebLoginBridge& bridge) { bridge_ = &bridge; }

  // The login page's commands: false for a known name the channel leaves alone.
  bool OnJsCommand(const std::string& command, const std::string& data, PageReply reply);

  // Ends the running calls and joins them; the state then starts no more.
  void StopCalls();

 private:
  using UiContinuation = std::function<void(const KovexLoginReply& reply)>;

  void AccountLogin(const std::string& data, KovexLoginType type, UiContinuation then);
  void AcquireVfCode(const std::string& data, PageReply reply);
  void OnSmallLogin(PageReply reply);
  void ShowSettings();
  void OnIntoGame();
  void OnIntoGameStatus(PageReply reply);
  void OnLogout(PageReply reply);
  void OnH5RequestData(const std::string& data, PageReply reply);

  // Posts the form on a worker; then runs on the UI thread with the reply text.
  void PostAccountForm(const char* path, std::string form, std::function<void(const std::string&)> then);
  // What an answer to a login or registration changes; on the UI thread.
  void HandleLoginReply(const KovexLoginReply& reply, KovexLoginType type, const std::string& username,
                        const std::string& password, const std::string& replyText);
  void SendLoginWarning(const KovexLoginReply& reply, KovexLoginType type, const std::string& username,
                        const std::string& replyText);
  void ReportAdsEvent(KovexLoginType type);
  bool StartWorker(std::function<void()> body);
  KovexUserCache Cache() const;
  std::wstring HardConfigPath() const;
  const WebLoginBridge& Bridge() const;

  const WebLoginBridge* bridge_ = nullptr;
  AdsReport& ads_;
  std::unordered_map<std::string, int> jsCommands_;
  bool loggedIn_ = false;
  HWND loginPage_ = nullptr;
  HallSettings settings_;
  std::string credentials_;  // {"password", "username"} of the last accepted login
  std::string loginTimestamp_;

  std::atomic<bool> stopping_{false};
  UiTaskOwner uiTasks_;
  OwnedThreads workers_;  // last: joined before the rest goes
};

}  // namespace GAMELAUNCHER

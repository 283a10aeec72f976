// What the states of the channels whose player logs in on the local login page share: the page
// opened by HandleArgs (104 when it cannot be), the page's commands (PageCommandId) and those that
// every such channel answers alike, the settings window, the workers that run the account calls, the update-status
// query and the relayed requests, and the start of the game after an old login was checked again
// (whatever the check said). A channel derives from it, names its page commands and answers the
// ones of its own, and any it answers its own way, in RunPageCommand.
//
// Threads: UI thread (the browser host calls the page's commands there), SetStatus aside as in
// every state; builds with thread checks stop at a call from another thread. The workers call
// nothing of the state: they hand answers to the UI thread through HandToUi(), and replies to the
// page go from either.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "channels/shared/hall_settings/hall_settings.h"
#include "core/app/browser/browser_host_interface.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/ui_tasks.h"
#include "support/threads/owned_workers.h"

namespace GAMELAUNCHER {

class AdsReport;
class WebLoginBridge;

// The ids of the page's commands that RunPageCommand may take; a command it leaves goes to the
// shared answers.
enum PageCommandId {
  kPageOnLogin = 0,
  kPageOnPhoneLogin = 1,
  kPageOnGetMobileCode = 2,
  kPageOnSmallLogin = 3,
  kPageOnScanCodeLogin = 4,
  kPageOnVerifyToken = 5,
  kPageOnRegister = 6,
  kPageOnCheckUserIsRealName = 7,
  kPageOnRealNameVerification = 8,
  kPageOnQRCodeRequest = 9,
  kPageOnGetResources = 10,
  kPageOnSet = 11,
  kPageOnIntoGame = 13,
  kPageOnLogout = 14,
  kPageOnMinimize = 16,
  kPageOnH5RequestData = 20,
  kPageOwnCommandIds = 21,  // the first of a channel's own commands
};

class PageLoginChannelState : public CommonChannelState {
 public:
  // Ends the running calls at once and joins them.
  ~PageLoginChannelState() override;

  // The launcher window's wnd_visible.
  bool ShowStartProgress() override;
  // Starts the program once the page entered the game; otherwise the window retries.
  void OnAction() override;
  // "Game launch timeout" is not shown.
  void SetStatus(uint16_t index) override;
  // Ends with the game when hardConfig.ini says restart_login=no; otherwise back to the login page.
  void OnRevGameClosed() override;
  // The "invalid user token" notice; any button ends the game and the launcher.
  void OnRevKickedOut() override;
  // Open mode 1: a web window of the browser host; otherwise the address as every channel opens it.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // Sets up the ad reporter and opens the login page; 104 when it cannot be opened.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;

  // The bridge to the browser host; the process's until this is called.
  void UseBridge(const WebLoginBridge& bridge) { bridge_ = &bridge; }

  // The login page's commands: true for a name the channel does not know or answers, false for a
  // known one it leaves alone.
  bool OnJsCommand(const std::string& command, const std::string& data, PageReply reply);

  // Ends the running calls at once and joins them; a reply after that is dropped, and the state
  // starts no more.
  void StopCalls() override;

 protected:
  // ads: where the attribution of logins goes; nullptr is AdsReport::GetInstance(). logTag: the
  // channel's log prefix. ownCommandNames: the commands only this channel's page sends; their ids
  // follow kPageOwnCommandIds.
  PageLoginChannelState(CommonChannelParts parts, AdsReport* ads, const wchar_t* logTag,
                        std::initializer_list<const char*> ownCommandNames = {});

  // A command by its id, asked before the shared answers; false for one the channel leaves to them.
  virtual bool RunPageCommand(int id, const std::string& data, PageReply reply) = 0;
  // Opens the login page whose commands go to the handler; false when it cannot be opened.
  virtual bool OpenLoginPage(PageCommandHandler handler);
  // "onSet": the settings window, over the login page.
  void ShowSettings();
  // "onIntoGame": the launcher window, which starts the game.
  void OnIntoGame();

  // Runs the body on a worker the state owns; false once the state stops, or without a thread.
  bool StartWorker(std::function<void()> body);
  // True once the state stops: a call in flight polls it to end early.
  const std::atomic<bool>& Stopping() const { return stopping_; }
  // What a worker hands its result to: the task runs on the UI thread, unless the state has
  // stopped by then (or has gone). Any thread may call what it returns.
  using UiHandover = std::function<void(std::function<void()>)>;
  UiHandover HandToUi();

  const WebLoginBridge& Bridge() const;
  AdsReport& Ads() const { return ads_; }
  const wchar_t* LogTag() const { return logTag_; }
  std::wstring HardConfigPath() const;

  // True when the login at timestamp (Unix seconds in its first ten characters) is younger than
  // freshSeconds; an older one is logged.
  bool IsFreshLogin(const std::string& timestamp, int64_t freshSeconds) const;
  // What follows the check of an old login: the game, whatever the check said (a refusal is logged).
  void StartGameAfterCheck(bool accepted, std::shared_ptr<GameStartBridge> bridge,
                           std::shared_ptr<GameConfig> gameConfig, GameMessageSink* sink);

 private:
  // The commands every login-page channel answers alike; false for the others.
  bool RunSharedPageCommand(const std::string& command, const std::string& data, PageReply& reply);
  void OnIntoGameStatus(PageReply reply);
  void OnH5RequestData(const std::string& data, PageReply reply);

  const WebLoginBridge* bridge_ = nullptr;
  AdsReport& ads_;
  const wchar_t* const logTag_;
  std::unordered_map<std::string, int> jsCommands_;
  bool enteredGame_ = false;
  HWND loginPage_ = nullptr;
  HallSettings settings_;

  std::atomic<bool> stopping_{false};
  UiTaskOwner uiTasks_;
  OwnedWorkers workers_{{L"login page call", std::chrono::seconds(2), nullptr}};  // last: joined before the rest goes
};

}  // namespace GAMELAUNCHER

// The channel context: what the launch of one game needs (the game configuration, the one channel
// state of the installation, the running update handler, the start flow) and the notify window
// through which worker threads hand work to the UI thread (channel_messages.h). Its start-up loads
// the configuration, starts the reporters, the warning monitor and the crash capture, and creates
// the state of the channel chosen from the channel table.
//
// Threads:
// - Everything runs on the UI thread, the one that constructed the object and runs its message
//   loop, except PostStartGame, OnGameMessage, OnGameStarted, OnGameEnded, GetStatus and
//   GetStatusText, which any thread may call (they queue and post, or read values fixed at
//   start-up and atomics). Builds with thread checks stop where another thread would reach the
//   channel state through a UI-thread member (thread_affinity.h).
// - The channel is chosen, and the configuration and the channel state are made by Init, before
//   any worker exists; they are kept until End (or the destructor); the update handler is replaced
//   on the UI thread.
// - The object calls its host and its channel state with no lock held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/context/channel_flow.h"
#include "core/app/context/channel_host.h"
#include "core/app/context/channel_table_entry.h"
#include "core/app/context/notify_window.h"
#include "core/app/relay/game_command_dispatcher.h"
#include "core/app/relay/game_command_targets.h"
#include "core/app/relay/game_message_queue.h"
#include "core/app/relay/game_message_sink.h"
#include "core/app/start/game_start_bridge.h"
#include "core/app/state/channel_state.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/config/game_config.h"
#include "core/base/config/game_config_loader.h"
#include "report/crash/crash_report_params.h"
#include "support/kept.h"
#include "support/threads/thread_affinity.h"
#include "update/flow/incre_upgrade_handler.h"
#include "update/progress/progress_handler.h"

namespace GAMELAUNCHER {

// The codes Init stores when it fails.
enum ChannelInitError : int {
  kChannelStateNotBuilt = 200,  // no channel for op_id, or its Init failed
  kGameConfigNotLoaded = 201,   // init.dat missing or unreadable
};

// What a channel context works with; empty members take the launcher's own.
struct ChannelContextParts {
  LoadPaths paths = RunningLauncherPaths();
  // Where the chosen row's data-folder rule goes; nullptr: the process's, which GetWorkDir follows.
  ChosenDataFolder* dataFolder = nullptr;
  // Starts the crash capture (InitCrashReport by default).
  std::function<void(CrashReportParams)> startCrashCapture;
};

// The game-start bridge reports to its GameMessageSink base; the game's commands act on its
// GameCommandTargets base.
class ChannelContext : public LauncherNotifyWnd, public GameMessageSink, private GameCommandTargets {
 public:
  // Makes the notify window. The host outlives the object.
  explicit ChannelContext(ChannelHost& host, ChannelContextParts parts = ChannelContextParts());
  // End.
  ~ChannelContext() override;

  // Start-up (UI thread, before the launcher window exists).

  // Chooses the row of init.dat's op_id in the table once (the defaults for an id without one) and
  // hands its data-folder rule on. init.dat is read here, once: Init loads the configuration from
  // the same data. The process entry chooses from launcher/main's table before the
  // application's Init: the work folder, the browser mode and the languages follow the row from
  // the start, before the configuration loads.
  void ChooseChannel(const ChannelTable& table);
  // The chosen row; one with the defaults and no factories before the choice.
  const ChannelTableEntry& channel() const { return channel_; }
  // The start flow the messages run; none at first.
  void SetFlow(std::unique_ptr<ChannelFlow> flow);
  // Loads the configuration (instanceId: the installation's sguid), starts the reporters, the crash
  // capture and the warning monitor, and creates the channel state. False with *errorCode set to a
  // ChannelInitError; 200 also sends report 80002 at once.
  bool Init(const std::wstring& instanceId, int* errorCode);
  // The warning monitor with the loaded configuration's record, posting to its collect URL.
  void StartMonitor();
  // Creates the chosen channel's state and runs its Init.
  bool CreateChannelState();
  // Creates the chosen channel's launcher window (its icon preset from the game executable) and
  // hands it to the channel state, which then gets OnAction once the window lives.
  // Null when the channel has no window or CreateWnd failed (the object is then deleted). The
  // window owns itself.
  LauncherWndBase* CreateLauncherWnd();

  // Any thread.

  // Posts the start of the game (message 4025) when the window exists; true in every case.
  bool PostStartGame();
  // Queues a message of the game for the UI thread (message 4026); waits while the queue holds its
  // limit (GameMessageQueue).
  void OnGameMessage(std::string message) override;
  // The game-start bridge's report: true posts 4028.
  void OnGameStarted(bool started) override;
  // Queued behind the game's messages: the run ends with it unless the game said it closed or
  // handed the player back (then it is no longer the bridge's game).
  void OnGameEnded(int processId) override;
  // The status index kept in the configuration; 0 before Init.
  uint16_t GetStatus() const;
  // The channel state's text of that index; "" without a channel state.
  std::string GetStatusText() const;

  // UI thread.

  // The start flow's update check, then the game start; nothing without a flow.
  void StartUpgradeOrGame() {
    if (flow_) flow_->StartUpgradeOrGame();
  }
  // The game-start bridge ends the library's link: a waiting OnGameMessage goes on.
  void OnLinkEnding() override { gameMessages_.LetReaderPass(); }
  // The channel's exit hook (the application's orderly exit).
  void NotifyChannelExit();
  // The flow's runtime check before an exit; true (the exit goes on) without a flow.
  bool CheckVcRuntime() { return !flow_ || flow_->CheckVcRuntime(); }
  // At shutdown: stops the flow and the update, detaches the launcher window from the channel state
  // and uninitialises it.
  void Uninit();
  // The end of the run, before the process ends: closes the game's queue (a waiting OnGameMessage
  // returns), deletes the flow, the channel state (with its windows and workers), the game-start
  // bridge, the update handler and the launch watch, in the destructor's order, then destroys the
  // notify window. Later calls find nothing left.
  void End();
  // The channel state's StopCalls; nothing without one.
  void StopChannelCalls() {
    DV_CHECK_THREAD(uiThread_, "ChannelContext");
    if (channelState_) channelState_->StopCalls();
  }

  // The application the context, its channel state and its window ask for their services.
  ChannelHost& host() const { return host_; }
  std::shared_ptr<GameConfig> gameConfig() const { return gameConfig_; }
  ChannelState* channelState() const { return channelState_.get(); }
  // The update run under way, kept until the game start begins.
  void SetUpgradeHandler(std::shared_ptr<IncreUpgradeHandler> handler) { upgradeHandler_ = std::move(handler); }
  const std::shared_ptr<IncreUpgradeHandler>& upgradeHandler() const { return upgradeHandler_; }
  // The launch-time-out watch that the game's verification commands stop; may be empty.
  void SetLaunchWatch(std::shared_ptr<ProgressHandler> watch) { launchWatch_ = std::move(watch); }
  const std::shared_ptr<ProgressHandler>& launchWatch() const { return launchWatch_; }
  // The game said it ended on its own (command 295); never reset.
  bool gameExited() const { return gameCommands_.gameExited(); }
  // The game-start bridge, made by the start flow at the first game start and kept to the end.
  void SetGameStart(std::shared_ptr<GameStartBridge> bridge) { gameStart_ = std::move(bridge); }
  const std::shared_ptr<GameStartBridge>& gameStart() const { return gameStart_; }
  // The game's window found by the bridge; empty without a bridge.
  std::vector<HWND> GetGameWnds() const { return gameStart_ ? gameStart_->GetGameWnds() : std::vector<HWND>(); }
  // The running game's process id; 0 without a bridge.
  DWORD GetGamePid() const { return gameStart_ ? static_cast<DWORD>(gameStart_->GetGamePid()) : 0; }
  // Hands the text to the running game; false without a bridge.
  bool PostGameEvent(std::string text) { return gameStart_ && gameStart_->PostEvent(std::move(text)); }

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnDownloadStall();
  bool OnStartGame();
  void OnUpgradeFailed(int code);
  void OnVersionRecheck();
  // 0 without a channel state.
  int IsWndVisible() const;
  // A notice box about a failed start, whose closing tells the channel that the game is closed.
  void ShowFailureBox(const std::wstring& content, HWND owner);
  // Runs every queued game message, oldest first (message 4026).
  void DrainGameMessages();

  // GameCommandTargets.
  ChannelState* commandState() override {
    DV_CHECK_THREAD(uiThread_, "ChannelContext");
    return channelState_.get();
  }
  void HideLauncher() override;
  void ExitLauncher() override;
  void SetExitCode(int32_t code) override { host_.SetExitCode(code); }
  void ShowAssociationFailure() override;
  void StopLaunchWatch() override;
  void CompleteLaunchWatch() override;
  void ReportGameExecution(bool gameExited) override;
  void ShowPushNotice(const PushNotice& notice) override;
  void ReturnToLauncher() override;

  const InitData& ReadInitData();

  const ThreadAffinity uiThread_;
  ChannelHost& host_;
  const LoadPaths paths_;
  ChosenDataFolder& dataFolder_;
  const std::function<void(CrashReportParams)> startCrashCapture_;
  ChannelTableEntry channel_;
  // init.dat as read at the first need (the choice of the channel, or Init without one).
  Kept<InitData> initData_;
  std::shared_ptr<GameConfig> gameConfig_;
  std::shared_ptr<IncreUpgradeHandler> upgradeHandler_;
  std::shared_ptr<ProgressHandler> launchWatch_;
  GameMessageQueue gameMessages_;
  GameCommandDispatcher gameCommands_{*this};
  // Reports to this object until its destructor has joined the finder and stopped the library.
  std::shared_ptr<GameStartBridge> gameStart_;
  std::unique_ptr<ChannelState> channelState_;  // destroyed after the flow
  // Destroyed first: its workers call the channel state, the update handler and the launch watch.
  std::unique_ptr<ChannelFlow> flow_;
};

}  // namespace GAMELAUNCHER

// The launcher's start flow: the update check before the game (IncreUpgradeHandler), its result,
// the download's stall test, the game start through the game-start bridge with its launch watch,
// the runtime check offered when an exit follows a start whose game never showed a window, and the
// report of a game run that ended normally.
//
// Threads:
// - The flow is made, used and destroyed on the UI thread, the one that runs the application's
//   message loop; its UiTaskOwner belongs there.
// - The update run and the runtime patch call the flow back on their own threads: their results
//   are posted as tasks of the flow's UiTaskOwner and handled on the UI thread (a new check after
//   result 106, the ad events, the retry button, the installed box, the program start), so that no
//   worker shows a window or replaces the handler whose callback it is running.
// - Progress, speed, status and text go straight to the channel state, which only stores and posts.
//   The stall test keeps its values under a lock of its own.
// - Stop (at the channel's shutdown) asks the update run, the launch watch and the runtime patch to
//   end; after it no result starts anything. The destructor also releases them, which waits for
//   their threads, and clears the configuration's callbacks, so no callback of the flow runs once
//   it is gone. The channel context destroys its flow before anything the flow's workers call.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/context/channel_flow.h"
#include "core/app/flow/download_stall_watch.h"
#include "core/app/flow/game_execution_report.h"
#include "core/base/tasks/ui_tasks.h"
#include "report/ads/ads_report.h"
#include "update/flow/incre_upgrade_handler.h"
#include "update/patch/upgrade_handler.h"

namespace GAMELAUNCHER {

class ChannelState;
class GameStartBridge;
class LauncherApp;

// The flow's waits, with the launcher's values; tests shorten them.
struct StartFlowLimits {
  // A download whose byte count has not moved for longer than this is stopped.
  std::chrono::milliseconds stallLimit{30000};
  // The launch watch: a bar from 0 to 90 percent, a step every 80 ms, status 23 after 300 s.
  int32_t launchStepMs = 80;
  int32_t launchTimeoutMs = 300000;
  GameExecutionReportLimits executionReport;
};

// What the flow makes and uses; empty members take the launcher's own.
struct StartFlowParts {
  StartFlowLimits limits;
  TickClock clock;                                                   // GetTickCount64
  std::function<std::shared_ptr<IncreUpgradeHandler>()> newUpgrade;  // a default handler
  std::function<std::shared_ptr<UpgradeHandler>()> newPatch;         // a default handler
  std::function<std::shared_ptr<GameStartBridge>()> newGameStart;    // a default bridge
  AdsReport* ads = nullptr;                                          // AdsReport::GetInstance()
  GameExecutionReportPlaces places;
};

class StartFlow : public ChannelFlow {
 public:
  // The application outlives the flow, which its channel context owns.
  explicit StartFlow(LauncherApp& app, StartFlowParts parts = StartFlowParts());
  ~StartFlow() override;

  // ChannelFlow, UI thread.

  // With start progress: a new update check whose result decides what follows. Without: message
  // 4025 at once.
  void StartUpgradeOrGame() override;
  // Report 80020, status 12, the launch watch, and the channel state's StartGame with the bridge,
  // made at the first start. False (status 14) when the channel state or the bridge is missing or
  // the start failed.
  bool StartGameNow() override;
  // False when the player accepted the runtime install: the exit is to wait for it.
  bool CheckVcRuntime() override;
  void ReportGameExecution() override;
  void Stop() override;

  // The callbacks, on the calling worker's thread.

  // The update run's result: handled on the UI thread.
  void OnAfterUpgrade(int result);
  // Hands the progress to the channel state and posts message 514 to the channel context when the
  // download has stalled.
  void OnDownloadProgress(int percent, int64_t totalBytes, int64_t doneBytes);
  // The launch watch ran out: status 23.
  void OnLaunchTimeout();
  // The runtime patch's result: on success the installed box and the program start follow on the
  // UI thread.
  void OnRuntimeInstalled(int result);

 private:
  // UI thread.
  void HandleUpgradeResult(int result);
  void HandleRuntimeInstalled();
  // Runs task on the UI thread unless the flow stopped meanwhile: a late result starts nothing.
  void PostToFlow(std::function<void()> task);
  // Both report the ad event when the attribution is valid.
  void ReportAdEvent(int event);
  ChannelState* channelState() const;
  HWND BoxOwner() const;

  LauncherApp& app_;
  const StartFlowLimits limits_;
  const std::function<std::shared_ptr<IncreUpgradeHandler>()> newUpgrade_;
  const std::function<std::shared_ptr<UpgradeHandler>()> newPatch_;
  const std::function<std::shared_ptr<GameStartBridge>()> newGameStart_;
  AdsReport& ads_;
  GameExecutionReport executionReport_;
  DownloadStallWatch stallWatch_;
  // The runtime install under way; kept until the next one or the end, since its destructor waits
  // for its task.
  std::shared_ptr<UpgradeHandler> patch_;
  bool stopped_ = false;
  // Last: its end drops the tasks not yet run before anything they use goes.
  UiTaskOwner uiTasks_;
};

// Makes the start flow for the application's channel context, which owns it, and makes its runtime
// check the application's.
StartFlow& UseStartFlow(LauncherApp& app, StartFlowParts parts = StartFlowParts());

}  // namespace GAMELAUNCHER

// The update check, its result and the game start.
#include "core/app/flow/start_flow.h"

#include <utility>

#include "core/app/app/launcher_app.h"
#include "core/app/context/channel_messages.h"
#include "core/app/start/game_start_bridge.h"
#include "flow/channel_state_relay.h"
#include "report/events/client_event_record.h"
#include "support/log/launcher_log.h"
#include "update/progress/progress_handler.h"

namespace GAMELAUNCHER {
namespace {

// The channel states' status texts.
constexpr uint16_t kStatusConnecting = 12;
constexpr uint16_t kStatusStartFailed = 14;
constexpr uint16_t kStatusLaunchTimeout = 23;
// This is the percent range given to the launch progress watch.
constexpr int32_t kLaunchFromPercent = 0;
constexpr int32_t kLaunchToPercent = 90;

// A supplied factory is used as given. A null one is replaced by a factory that default-constructs
// Made, so every factory member can be called.
template <typename Made>
std::function<std::shared_ptr<Made>()> OrDefault(std::function<std::shared_ptr<Made>()> make) {
  if (make) return make;
  return [] { return std::make_shared<Made>(); };
}

}  // namespace

// Parts may leave each factory empty, and ads falls back to the AdsReport singleton. The stall
// watch takes the supplied clock, or its own tick source when that is empty.
StartFlow::StartFlow(LauncherApp& app, StartFlowParts parts)
    : app_(app),
      limits_(parts.limits),
      newUpgrade_(OrDefault(std::move(parts.newUpgrade))),
      newPatch_(OrDefault(std::move(parts.newPatch))),
      newGameStart_(OrDefault(std::move(parts.newGameStart))),
      ads_(parts.ads ? *parts.ads : AdsReport::GetInstance()),
      executionReport_(app.reports(), std::move(parts.places), parts.limits.executionReport),
      stallWatch_(parts.limits.stallLimit, std::move(parts.clock)) {}

StartFlow::~StartFlow() {
  Stop();
  // Each release waits for the worker that calls this object.
  patch_.reset();
  ChannelContext& context = app_.context();
  // Handlers on the shared context and callbacks on the config are cleared, so nothing reaches
  // this object after it is gone.
  context.SetUpgradeHandler(nullptr);
  context.SetLaunchWatch(nullptr);
  if (const std::shared_ptr<GameConfig> config = context.gameConfig()) {
    config->onUpdateResult.Set(nullptr);
    config->onProgress.Set(nullptr);
    config->onSpeed.Set(nullptr);
    config->onStatus.Set(nullptr);
    config->onText.Set(nullptr);
    config->onLaunchTimeout.Set(nullptr);
  }
}

void StartFlow::StartUpgradeOrGame() {
  // Once Stop has run, no new update or start begins.
  if (stopped_) return;
  ChannelContext& context = app_.context();
  ChannelState* state = channelState();
  // With no channel state, or one that shows no start progress, the update is skipped and the game
  // start is posted at once.
  if (!state || !state->ShowStartProgress()) {
    context.PostStartGame();
    return;
  }
  // Any running handler is stopped and unregistered before its replacement is made, so the context
  // holds one update at a time.
  if (const std::shared_ptr<IncreUpgradeHandler> previous = context.upgradeHandler()) previous->Stop();
  context.SetUpgradeHandler(nullptr);
  const std::shared_ptr<IncreUpgradeHandler> handler = newUpgrade_();
  context.SetUpgradeHandler(handler);
  // The relay looks up the channel state at each event, so a state that is replaced or removed
  // during the update is followed.
  ChannelStateRelay relay = RelayToChannelState([this] { return channelState(); });
  handler->Start(
      context.gameConfig(),
      [this](int result) {
        WriteLog(L"[channel context] action ret:%d.", result);
        OnAfterUpgrade(result);
      },
      [this](int percent, int64_t total, int64_t done) { OnDownloadProgress(percent, total, done); },
      std::move(relay.speed), std::move(relay.status), std::move(relay.text));
}

// The result arrives on the handler's thread. Handling is posted to the UI task queue and is
// skipped if the flow has stopped by then.
void StartFlow::OnAfterUpgrade(int result) {
  PostToFlow([this, result] { HandleUpgradeResult(result); });
}

void StartFlow::HandleUpgradeResult(int result) {
  ChannelContext& context = app_.context();
  switch (result) {
    // A finished download reports its own events, then falls through to the same start as an
    // up-to-date game.
    case LR_SUCCESS:
      ReportAdEvent(kAdsInstalledByUpdate);
      app_.reports().Report("80015", "download then start game", 0, "", kDefaultLogType, "");
      [[fallthrough]];
    case LR_UP_TO_DATE:
      // Without a notify window, the start is not posted.
      if (!context.notifyWnd()) return;
      ReportAdEvent(kAdsGameOpened);
      context.PostStartGame();
      return;
    case LR_STOPPED:
      return;
    // A failed check or download shows the retry button on a visible window. A hidden window
    // breaks out to the failure message below. Without any channel state, nothing happens.
    case LR_CHECK_FAILED:
    case LR_DOWNLOAD_FAILED:
      if (ChannelState* state = channelState()) {
        // Nobody could press a retry button on a window nobody sees: the failure ends the run.
        if (state->IsWndVisible() == 0) break;
        state->ShowRetry(true);
      }
      return;
    case LR_DOWNLOAD_RETRY:
      // A retry runs the whole update again, stopping and replacing the current handler.
      StartUpgradeOrGame();
      return;
    // Unknown results take the failure path below.
    default:
      break;
  }
  WriteLog(L"[ChannelContext] OnAfterUpgrade ret: %d", result);
  // The result code travels in wParam, so the window's handler can tell one failure from another.
  if (context.notifyWnd()) PostMessageW(context.notifyWnd(), kUpgradeFailedMessage, static_cast<WPARAM>(result), 0);
}

// Called on the updater's thread. Progress is handed on first, then the stall watch decides
// whether a stall message is posted, at most once per stall limit.
void StartFlow::OnDownloadProgress(int percent, int64_t totalBytes, int64_t doneBytes) {
  if (ChannelState* state = channelState()) state->OnDownloadProgress(percent, totalBytes, doneBytes);
  if (!stallWatch_.Observe(totalBytes, doneBytes)) return;
  const HWND notifyWnd = app_.context().notifyWnd();
  // A null window would post to this worker's own queue.
  if (notifyWnd) PostMessageW(notifyWnd, kDownloadStallMessage, 0, 0);
}

bool StartFlow::StartGameNow() {
  ChannelContext& context = app_.context();
  app_.reports().Report("80020", "start game", 0, "", kDefaultLogType, "");
  ChannelState* state = channelState();
  if (state) state->SetStatus(kStatusConnecting);
  const std::shared_ptr<GameConfig> config = context.gameConfig();
  // The timeout callback is set at every start, replacing any earlier one.
  if (config) config->onLaunchTimeout.Set([this] { OnLaunchTimeout(); });
  const bool showProgress = state && state->ShowStartProgress();
  if (showProgress) {
    // The previous watch is unregistered before the new one is made.
    context.SetLaunchWatch(nullptr);
    auto watch = std::make_shared<ProgressHandler>(config);
    context.SetLaunchWatch(watch);
    watch->Start(kLaunchFromPercent, kLaunchToPercent, limits_.launchStepMs, limits_.launchTimeoutMs, nullptr);
  }
  // The start bridge is made once and then kept on the context for later starts.
  if (!context.gameStart()) context.SetGameStart(newGameStart_());
  const std::shared_ptr<GameStartBridge>& bridge = context.gameStart();
  if (bridge && state) {
    // The callback captures the app rather than this flow.
    bridge->SetWindowStateCallback([&app = app_](bool shown) { app.SetGameWndShown(shown); });
    // A successful start returns with the launch watch still running.
    if (state->StartGame(bridge, config, &context)) return true;
  }
  // A failed start has nothing left to time out.
  if (showProgress && context.launchWatch()) context.launchWatch()->Stop();
  if (state) state->SetStatus(kStatusStartFailed);
  return false;
}

void StartFlow::OnLaunchTimeout() {
  WriteLog(L"%s", L"[channel context] rev launcher game timeout.");
  if (ChannelState* state = channelState()) state->SetStatus(kStatusLaunchTimeout);
}

// stopped_ is set first so that queued tasks and new starts are dropped. Each worker this flow may
// run is then stopped, though all stay registered.
void StartFlow::Stop() {
  stopped_ = true;
  ChannelContext& context = app_.context();
  if (context.upgradeHandler()) context.upgradeHandler()->Stop();
  if (context.launchWatch()) context.launchWatch()->Stop();
  if (patch_) patch_->Stop();
}

// stopped_ is tested when the task runs, not when it is posted, so a Stop in between cancels the
// task.
void StartFlow::PostToFlow(std::function<void()> task) {
  uiTasks_.poster().Post([this, task = std::move(task)] {
    if (!stopped_) task();
  });
}

// Ad events need a valid reporter and a config. The user key joins accSystemId and userId with an
// underscore, for example "7_1234".
void StartFlow::ReportAdEvent(int event) {
  if (!ads_.IsValid()) return;
  const std::shared_ptr<GameConfig> config = app_.context().gameConfig();
  if (!config) return;
  ads_.Report(config->accSystemId + "_" + config->userId.Get(), event);
}

ChannelState* StartFlow::channelState() const { return app_.context().channelState(); }

// The context takes ownership of the flow, so the returned reference lasts only as long as the
// context keeps it.
StartFlow& UseStartFlow(LauncherApp& app, StartFlowParts parts) {
  auto flow = std::make_unique<StartFlow>(app, std::move(parts));
  StartFlow& used = *flow;
  app.context().SetFlow(std::move(flow));
  app.SetRuntimeCheck([&app] { return app.context().CheckVcRuntime(); });
  return used;
}

}  // namespace GAMELAUNCHER

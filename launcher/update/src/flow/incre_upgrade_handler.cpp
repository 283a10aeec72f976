/*
 * Front end of one update run. Start records the callbacks on the config, chooses the work folder
 * and runs RunUpdate on a worker, returning a shared future of its result. The control calls set
 * flags on the shared FlowState or act on the download in its slot. The worker holds the FlowState
 * by shared pointer, so the state outlives the handler if the result callback drops it. Only the
 * first Start with a config starts a run.
 */
#include "update/flow/incre_upgrade_handler.h"

#include <utility>

#include "core/base/config/work_dir.h"
#include "flow_state.h"
#include "update/progress/progress_stop.h"
#include "update_run.h"

namespace GAMELAUNCHER {

IncreUpgradeHandler::IncreUpgradeHandler() : IncreUpgradeHandler(UpdateFlowPlaces(), UpdateFlowLimits()) {}

IncreUpgradeHandler::IncreUpgradeHandler(UpdateFlowPlaces places, const UpdateFlowLimits& limits)
    : state_(std::make_shared<FlowState>(std::move(places), limits)) {}

// The worker's destruction joins it; on the worker itself (the result callback dropped the
// handler) it is handed over instead.
IncreUpgradeHandler::~IncreUpgradeHandler() = default;

std::shared_future<LauncherResult> IncreUpgradeHandler::Start(std::shared_ptr<GameConfig> config, ResultCallback result,
                                                              ProgressCallback progress, SpeedCallback speed,
                                                              StatusCallback status, TextCallback text) {
  std::lock_guard<std::mutex> lock(startMutex_);
  // A later Start returns the same future. A Start with a null config before any run returns an
  // invalid future.
  if (runResult_.valid() || !config) return runResult_;
  config->onUpdateResult.Set(std::move(result));
  config->onProgress.Set(std::move(progress));
  config->onSpeed.Set(std::move(speed));
  config->onStatus.Set(std::move(status));
  config->onText.Set(std::move(text));
  // An empty workDir in places means the launcher's folder for the game id.
  state_->workDir = state_->places.workDir.empty() ? GetWorkDir(config->gameId) : state_->places.workDir;
  state_->config = std::move(config);

  std::promise<LauncherResult> promise;
  runResult_ = promise.get_future().share();
  // The worker holds the run's state, not the handler: its result callback may drop the handler.
  auto delivered = std::make_shared<std::promise<LauncherResult>>(std::move(promise));
  // If the worker cannot start, the promise is fulfilled here with LR_STOPPED, so the future is
  // always satisfied.
  if (!worker_.Start([state = state_, delivered] { delivered->set_value(RunUpdate(*state)); })) {
    delivered->set_value(LR_STOPPED);
  }
  return runResult_;
}

void IncreUpgradeHandler::Stop() {
  // Without a config no run has started, so only the stop flag is set. A later Start's run then
  // sees the flag at once.
  if (state_->config) {
    state_->SetStatus(kStatusInitializing);
    state_->stop.Request();
    ProgressStopOf(state_->config)->set();
  } else {
    state_->stop.Request();
  }
  // Taking the download empties the slot before stop is called, so the call runs without the slot
  // lock.
  if (std::shared_ptr<segdl::Downloader> download = state_->TakeDownload()) download->stop();
  state_->StopProgress();
}

void IncreUpgradeHandler::StopDownload() {
  if (std::shared_ptr<segdl::Downloader> download = state_->TakeDownload()) download->stop();
}

void IncreUpgradeHandler::Pause() {
  // Only the flag and the status change here; PauseDownload pauses the transfer itself.
  // DownloadPackage waits on this flag after a download ends.
  state_->paused = true;
  if (state_->config) state_->SetStatus(kStatusPaused);
}

void IncreUpgradeHandler::Resume() {
  state_->paused = false;
  if (state_->config) state_->SetStatus(kStatusDownloading);
}

void IncreUpgradeHandler::PauseDownload() {
  if (std::shared_ptr<segdl::Downloader> download = state_->CurrentDownload()) download->pause();
}

void IncreUpgradeHandler::ResumeDownload() {
  if (std::shared_ptr<segdl::Downloader> download = state_->CurrentDownload()) download->resume();
}

// These read the atomic counters directly and may be called from any thread.
int32_t IncreUpgradeHandler::GetPercent() const { return state_->counters.GetPercent(); }
int64_t IncreUpgradeHandler::GetDownloadedBytes() const { return state_->counters.GetDownloadedBytes(); }
int64_t IncreUpgradeHandler::GetTotalBytes() const { return state_->counters.GetTotalBytes(); }

}  // namespace GAMELAUNCHER

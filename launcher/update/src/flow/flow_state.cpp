/*
 * Carries out the shared state of an update run. Missing report, warning and failure sinks get the
 * launcher's process-wide ones, and status, reports and progress are forwarded to their
 * destinations. The download and progress-handler slots are swapped under slotsMutex_, and the
 * previous object is kept past the lock so that its stop or release runs unlocked. config must be
 * set before SetStatus or SetStepSeconds are called.
 */
#include "flow_state.h"

#include <utility>

#include "report/monitor/monitor_warn_mgr.h"

namespace GAMELAUNCHER {
namespace {

// workDir is not filled in here; Start chooses it.
UpdateFlowPlaces CompletePlaces(UpdateFlowPlaces places) {
  if (places.reports == nullptr) places.reports = &ReportMgr::GetInstance();
  if (!places.warn) {
    places.warn = [](const MonitorWarnInfo& warning) { MonitorWarnMgr::GetInstance().AddWarning(warning); };
  }
  if (places.fullPackageFailures == nullptr) places.fullPackageFailures = &FullPackageFailures::Process();
  return places;
}

}  // namespace

FlowState::FlowState(UpdateFlowPlaces givenPlaces, const UpdateFlowLimits& givenLimits)
    : limits(givenLimits), places(CompletePlaces(std::move(givenPlaces))) {}

void FlowState::SetStatus(uint16_t index) {
  // exchange stores and compares in one step, so two threads setting the same index send one
  // callback between them.
  if (status.exchange(index) == index) return;
  config->onStatus.Call(index);
}

void FlowState::Report(const std::string& eventId, const std::string& label, int number, const std::string& result,
                       const std::string& extra) {
  // The fifth argument of the report is always passed empty.
  places.reports->Report(eventId, label, number, result, "", extra);
}

void FlowState::Warn(const MonitorWarnInfo& warning) { places.warn(warning); }

void FlowState::SetStepSeconds(std::chrono::steady_clock::time_point start) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  config->updateSeconds.Set(std::to_string(seconds.count()));
}

bool FlowState::PutDownload(std::shared_ptr<segdl::Downloader> download) {
  std::shared_ptr<segdl::Downloader> previous;
  {
    std::lock_guard<std::mutex> lock(slotsMutex_);
    // This check runs under the same lock as Stop's TakeDownload. Either the download is refused
    // or Stop finds it in the slot, so a stopped run never keeps a download no one stops.
    if (stop.requested()) return false;
    previous = std::exchange(download_, std::move(download));
  }
  return true;  // previous is released here, outside the lock: its destructor waits for its task
}

std::shared_ptr<segdl::Downloader> FlowState::CurrentDownload() {
  std::lock_guard<std::mutex> lock(slotsMutex_);
  return download_;
}

std::shared_ptr<segdl::Downloader> FlowState::TakeDownload() {
  std::lock_guard<std::mutex> lock(slotsMutex_);
  return std::exchange(download_, nullptr);
}

void FlowState::PutProgress(std::shared_ptr<ProgressHandler> progress) {
  std::shared_ptr<ProgressHandler> previous;
  {
    std::lock_guard<std::mutex> lock(slotsMutex_);
    previous = std::exchange(progress_, std::move(progress));
  }
  // The replaced handler is stopped after the lock is released.
  if (previous) previous->Stop();
}

std::shared_ptr<ProgressHandler> FlowState::CurrentProgress() {
  std::lock_guard<std::mutex> lock(slotsMutex_);
  return progress_;
}

// Putting null stops and releases the current handler.
void FlowState::StopProgress() { PutProgress(nullptr); }

void FlowState::ShowProgress(int32_t percent) {
  if (std::shared_ptr<ProgressHandler> progress = CurrentProgress()) progress->SetProgress(percent);
}

void FlowState::ShowText(const std::wstring& text) {
  if (std::shared_ptr<ProgressHandler> progress = CurrentProgress()) progress->SetText(text);
}

}  // namespace GAMELAUNCHER

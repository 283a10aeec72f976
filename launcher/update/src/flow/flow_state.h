// What the parts of one update run share: the configuration, the flags, the status, the byte
// counters, the download and progress handler under way, and where reports and warnings go.
//
// Threads: the worker runs the flow; Stop and its kin come from the UI thread; the downloader's
// threads call back into the counters, the status and the warnings. Flags, status and counters
// are atomics; the two slots are guarded and handed out as shared pointers, so a slot's object is
// stopped and released outside the lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/config/game_config.h"
#include "core/base/config/status_index.h"
#include "report/events/report_mgr.h"
#include "report/monitor/monitor_records.h"
#include "segdl/downloader.h"
#include "support/threads/stop_signal.h"
#include "update/flow/download_counters.h"
#include "update/flow/full_package_failures.h"
#include "update/flow/incre_upgrade_handler.h"
#include "update/install/install_run.h"
#include "update/progress/progress_handler.h"

namespace GAMELAUNCHER {

// The install steps see the run through InstallRun.
struct FlowState : InstallRun {
  FlowState(UpdateFlowPlaces givenPlaces, const UpdateFlowLimits& givenLimits);

  const UpdateFlowLimits limits;
  UpdateFlowPlaces places;             // with the launcher's own where none was given (workDir: below)
  std::shared_ptr<GameConfig> config;  // set by Start before the worker starts
  std::wstring workDir;                // set by Start: places.workDir or the launcher's work folder

  // The run's own, not its worker's: a Stop may come before the run starts.
  StopSignal stop;
  std::atomic<bool> paused{false};
  std::atomic<uint16_t> status{kStatusInitializing};
  DownloadCounters counters;  // the progress handler's source: declared before the slot that holds it

  GameConfig& Config() override { return *config; }
  std::wstring SettingsPath() const override { return workDir + L"hardConfig.ini"; }
  // Sends the status when it differs from the one sent last.
  void SetStatus(uint16_t index) override;
  // On the progress handler, if any.
  void ShowProgress(int32_t percent) override;
  void ShowText(const std::wstring& text) override;
  // Stops and drops the progress handler, if any.
  void StopProgress() override;
  // A client event; extra is the version concerned.
  void Report(const std::string& eventId, const std::string& label, int number, const std::string& result,
              const std::string& extra) override;
  void Warn(const MonitorWarnInfo& warning) override;
  // The configuration's step duration: whole seconds since start.
  void SetStepSeconds(std::chrono::steady_clock::time_point start);

  // Waits the time unless the run is stopped; false when it was (at once or meanwhile).
  bool Rest(std::chrono::milliseconds time) { return !stop.WaitFor(time); }

  // Puts a new download in the slot, unless the run is stopped (false then).
  bool PutDownload(std::shared_ptr<segdl::Downloader> download);
  std::shared_ptr<segdl::Downloader> CurrentDownload();
  std::shared_ptr<segdl::Downloader> TakeDownload();

  void PutProgress(std::shared_ptr<ProgressHandler> progress);
  std::shared_ptr<ProgressHandler> CurrentProgress();

 private:
  std::mutex slotsMutex_;
  std::shared_ptr<segdl::Downloader> download_;
  std::shared_ptr<ProgressHandler> progress_;
};

}  // namespace GAMELAUNCHER

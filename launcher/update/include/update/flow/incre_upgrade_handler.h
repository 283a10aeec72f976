// The update run: finish an unzip an earlier run left, ask the version service what the installed
// game lacks, fetch and install a full package or sub-packages when the version differs, then the
// increments the service lists, and report one LauncherResult through the configuration's result
// callback. The launcher core makes a new handler for every run.
//
// Threads:
// - Start, Stop, StopDownload, Pause, Resume, PauseDownload and ResumeDownload belong to one thread
//   (the UI thread); the run goes on a worker that the handler owns. Stop asks the run to end (a
//   download, a size request and the retry pauses end at once; a version query within its bound)
//   and does not wait; the destructor stops nothing and waits for the worker. Drop the handler
//   after Stop unless the run has ended.
// - The run calls the configuration's callbacks: status from the worker, the downloader's result
//   thread and Stop's caller; progress from the progress handler's thread and the worker; speed
//   from the downloader's speed thread; text and result from the worker, result last of all.
//   No callback runs under a lock of the handler. A result callback may drop the last reference
//   to the handler (the core starts a new run for 106 from there).
// - Start stores the five callbacks in the configuration (GuardedCallback), so a previous run's
//   threads calling them meanwhile call either the old or the new one, never a torn one.
// - The progress getters may be called from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/config/game_config.h"
#include "report/events/report_mgr.h"
#include "report/monitor/monitor_records.h"
#include "segdl/limits.h"
#include "support/net/remote_file_size.h"
#include "support/threads/owned_worker.h"
#include "update/flow/full_package_failures.h"
#include "update/flow/launcher_result.h"
#include "update/progress/progress_source.h"

namespace GAMELAUNCHER {

struct FlowState;

// The run's waits, with the launcher's values; tests shorten them.
struct UpdateFlowLimits {
  int queryTimeoutSeconds = 30;                // each version query: to connect; 2 s more for all of it
  RemoteFileSizeLimits sizeRequest;            // each package-size request (HEAD)
  std::chrono::milliseconds retryPause{1000};  // after a failed download attempt
  std::chrono::milliseconds downloadPoll{50};  // how often the worker looks while paused
  segdl::Limits download;                      // each package download
};

// Where the run keeps and sends things; empty members take the launcher's own.
struct UpdateFlowPlaces {
  std::wstring workDir;                                // holds hardConfig.ini; "" = GetWorkDir
  ReportMgr* reports = nullptr;                        // nullptr = ReportMgr::GetInstance()
  std::function<void(const MonitorWarnInfo&)> warn;    // empty = MonitorWarnMgr::AddWarning
  FullPackageFailures* fullPackageFailures = nullptr;  // nullptr = the process's counter
};

class IncreUpgradeHandler : public IProgressSource {
 public:
  using ResultCallback = std::function<void(int result)>;
  using ProgressCallback = std::function<void(int percent, int64_t totalBytes, int64_t doneBytes)>;
  using SpeedCallback = std::function<void(int64_t bytesPerSecond)>;
  using StatusCallback = std::function<void(uint16_t status)>;
  using TextCallback = std::function<void(const std::wstring& text)>;

  IncreUpgradeHandler();
  IncreUpgradeHandler(UpdateFlowPlaces places, const UpdateFlowLimits& limits);
  ~IncreUpgradeHandler() override;
  IncreUpgradeHandler(const IncreUpgradeHandler&) = delete;
  IncreUpgradeHandler& operator=(const IncreUpgradeHandler&) = delete;

  // Stores the callbacks into the configuration and starts the run; the future becomes ready with
  // the value handed to the result callback. A second Start returns the first run's future.
  std::shared_future<LauncherResult> Start(std::shared_ptr<GameConfig> config, ResultCallback result,
                                           ProgressCallback progress, SpeedCallback speed, StatusCallback status,
                                           TextCallback text);
  // Status 0, then the run ends with 101: the download under way and the progress handler are
  // stopped and dropped, the configuration's update event is set.
  void Stop();
  // Stops and drops only the download under way (no progress for a long time); the run goes on
  // with its retry rules.
  void StopDownload();
  // While paused the run does not go past the end of a download. Status 5 / 4.
  void Pause();
  void Resume();
  // Forwarded to the download under way.
  void PauseDownload();
  void ResumeDownload();

  int32_t GetPercent() const override;
  int64_t GetDownloadedBytes() const override;
  int64_t GetTotalBytes() const override;

 private:
  const std::shared_ptr<FlowState> state_;
  std::mutex startMutex_;
  std::shared_future<LauncherResult> runResult_;
  OwnedWorker worker_{{L"update run", std::chrono::seconds(5), nullptr}};
};

}  // namespace GAMELAUNCHER

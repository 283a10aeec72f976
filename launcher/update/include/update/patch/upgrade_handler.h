// The runtime patch: downloads the installer the configuration names (patch_update) into a
// temporary folder beside the game folder, tries to unzip it into the work folder, runs it and
// waits for it (without a time limit: an installer may ask the player questions; Stop ends the
// wait), deletes the temporary files and records the install in the game folder's
// "p_u.ini" (runtime_install_record.h). Status, progress, speed, text and the result reach the
// configuration's callbacks; each step is reported as a client event.
//
// The installer runs only when the file can be trusted (patch_source.h): its SHA-256 matched the
// pin of the configured URL, or it came over https from a verified peer. Otherwise the run ends
// with LR_DOWNLOAD_FAILED and nothing is run. The transfer policy still follows a redirect from
// https to http; only a pin covers that.
//
// Threads:
// - StartPatch and Stop may be called from any thread; StartPatch returns at once.
// - The patch task runs on a worker the handler owns, whose stop request is the handler's stopped
//   flag: the destructor stops the task and joins it, so the owner keeps the handler for as long
//   as the install may go on. The result callback
//   and the other callbacks must not drop the last reference to the handler (the destructor would
//   wait for the thread they run on).
// - The downloader calls progress and speed on its own threads and only records; unzipping,
//   running the installer and waiting for it happen on the task thread, so the downloader's
//   threads are never held by the install.
// - Flags, status and byte counts are atomics; the downloader is shared with Stop under a lock,
//   and Stop calls it outside that lock. No lock is held while a callback runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/config/game_config.h"
#include "report/events/report_mgr.h"
#include "segdl/downloader.h"
#include "support/system/owned_handle.h"
#include "support/threads/owned_worker.h"
#include "update/flow/launcher_result.h"
#include "update/progress/progress_handler.h"
#include "update/progress/progress_source.h"

namespace GAMELAUNCHER {

class UpgradeHandler : public IProgressSource {
 public:
  using ResultCallback = GuardedCallback<void(int)>::Function;
  using ProgressCallback = GuardedCallback<void(int, int64_t, int64_t)>::Function;
  using SpeedCallback = GuardedCallback<void(int64_t)>::Function;
  using StatusCallback = GuardedCallback<void(uint16_t)>::Function;
  using TextCallback = GuardedCallback<void(const std::wstring&)>::Function;

  explicit UpgradeHandler(ReportMgr& reports = ReportMgr::GetInstance());
  ~UpgradeHandler() override;
  UpgradeHandler(const UpgradeHandler&) = delete;
  UpgradeHandler& operator=(const UpgradeHandler&) = delete;

  // Replaces the configuration's five callbacks and starts the patch task. A handler runs one task:
  // a later call changes nothing and returns the first task's future. Without a configuration
  // nothing starts and the future is empty.
  std::shared_future<LauncherResult> StartPatch(std::shared_ptr<GameConfig> config, ResultCallback onResult,
                                                ProgressCallback onProgress, SpeedCallback onSpeed,
                                                StatusCallback onStatus, TextCallback onText);
  // Status 0, the stopped flag, the configuration's update event, the download and the wait for
  // the installer stopped. The task then ends with LR_STOPPED.
  void Stop();
  // Stores the status and tells the status callback when it changed.
  void SetStatus(uint16_t status);

  int32_t GetPercent() const override { return percent_; }
  int64_t GetDownloadedBytes() const override { return downloadedBytes_; }
  int64_t GetTotalBytes() const override { return totalBytes_; }

 private:
  // The stopped flag, the wait for the installer and the download stopped.
  void Halt();
  LauncherResult RunPatchTask();
  LauncherResult RunPatch();
  // Fetches the file to target; the downloader's result.
  segdl::Result Download(const std::string& url, const std::string& sha256, const std::wstring& target);
  LauncherResult InstallPatch(const std::wstring& file, const std::wstring& workFolder);
  void OnDownloadProgress(int64_t total, int64_t downloaded);
  static void OnUnzipProgress(const uint32_t& done, const uint32_t& total, std::wstring path, void* context);
  void Report(const std::string& eventId, const std::string& label, int number, const std::string& text);

  bool stopped() const { return task_.signal().requested(); }

  ReportMgr& reports_;
  std::shared_ptr<GameConfig> config_;  // set by StartPatch before the task starts, then only read

  std::atomic<uint16_t> status_{0};
  std::atomic<int32_t> percent_{0};
  std::atomic<int64_t> totalBytes_{0};
  std::atomic<int64_t> downloadedBytes_{0};
  OwnedHandle stopEvent_;  // set by Stop; ends the wait for the installer

  std::mutex downloaderMutex_;
  std::shared_ptr<segdl::Downloader> downloader_;

  std::shared_ptr<ProgressHandler> progress_;  // the task thread's alone

  std::mutex taskMutex_;
  std::shared_future<LauncherResult> patchResult_;
  OwnedWorker task_{{L"patch task", std::chrono::seconds(5), nullptr}};
};

}  // namespace GAMELAUNCHER

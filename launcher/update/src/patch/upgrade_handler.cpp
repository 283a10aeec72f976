/*
 * Runs one patch update on a worker thread: StartPatch stores the config and callbacks and
 * launches RunPatchTask, which downloads the file named by the configured patch URL into a "_0"
 * folder, unpacks it into the work folder, runs it as an installer, records the runtime as
 * installed, and hands the result to onUpdateResult and the returned future. Stop and Halt set the
 * worker's stop request and stop event, and stop the live downloader, which Download publishes
 * under downloaderMutex_. onStatus hears of a status only when it differs from the last one.
 */
#include "update/patch/upgrade_handler.h"

#include <algorithm>
#include <utility>

#include "core/base/config/status_index.h"
#include "report/events/client_event_record.h"
#include "support/files/directory_creation.h"
#include "support/files/directory_removal.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/log/launcher_log.h"
#include "support/shell/shell_delete.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"
#include "support/zip/unzip_to_directory.h"
#include "update/patch/installer_run.h"
#include "update/patch/patch_source.h"
#include "update/patch/runtime_install_record.h"
#include "update/progress/progress_stop.h"

namespace GAMELAUNCHER {

namespace {

constexpr int kPollIntervalMs = 60;
// Download slices are a fixed 100 MiB each.
constexpr segdl::int64 kSliceBytes = 100LL * 1024 * 1024;

void Log(const wchar_t* line) { WriteLog(L"%s", line); }

int HardwareThreads() { return static_cast<int>(std::thread::hardware_concurrency()); }

}  // namespace

// The stop event is manual-reset and starts unsignaled, so once Halt sets it, it stays set.
UpgradeHandler::UpgradeHandler(ReportMgr& reports)
    : reports_(reports), stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

UpgradeHandler::~UpgradeHandler() {
  // Not Stop: a finished run's status and the update event (a later run's by now) stay as they are.
  Halt();
  task_.Join();
}

std::shared_future<LauncherResult> UpgradeHandler::StartPatch(std::shared_ptr<GameConfig> config,
                                                              ResultCallback onResult, ProgressCallback onProgress,
                                                              SpeedCallback onSpeed, StatusCallback onStatus,
                                                              TextCallback onText) {
  std::lock_guard<std::mutex> lock(taskMutex_);
  // A second start while a task is joinable, or a null config, returns the current future instead
  // of starting another run.
  if (task_.joinable() || !config) return patchResult_;
  config_ = std::move(config);
  config_->onUpdateResult.Set(std::move(onResult));
  config_->onProgress.Set(std::move(onProgress));
  config_->onSpeed.Set(std::move(onSpeed));
  config_->onStatus.Set(std::move(onStatus));
  config_->onText.Set(std::move(onText));
  // The packaged_task is held in a shared_ptr so the lambda given to task_.Start can own it; the
  // future is shared so each caller can wait on the same result.
  auto task = std::make_shared<std::packaged_task<LauncherResult()>>([this] { return RunPatchTask(); });
  patchResult_ = task->get_future().share();
  // A Stop that came first still holds: starting clears the worker's request.
  const bool stoppedFirst = stopped();
  // When the thread cannot start, the returned future is left invalid, so it holds no result to
  // wait for.
  if (!task_.Start([task] { (*task)(); })) patchResult_ = {};
  if (stoppedFirst) Halt();
  return patchResult_;
}

void UpgradeHandler::Stop() {
  // Unlike Halt, Stop also resets the status and sets the config's progress-stop event, which ends
  // the progress loop.
  SetStatus(kStatusInitializing);
  Halt();
  std::shared_ptr<GameConfig> config;
  {
    std::lock_guard<std::mutex> lock(taskMutex_);
    config = config_;
  }
  if (config) ProgressStopOf(config)->set();
}

void UpgradeHandler::Halt() {
  task_.RequestStop();
  // The event ends RunInstaller's wait; the downloader is copied out under the lock and stopped
  // outside it, so stop() never runs while downloaderMutex_ is held.
  if (stopEvent_) SetEvent(stopEvent_.get());
  std::shared_ptr<segdl::Downloader> downloader;
  {
    std::lock_guard<std::mutex> lock(downloaderMutex_);
    downloader = downloader_;
  }
  if (downloader) downloader->stop();
}

void UpgradeHandler::SetStatus(uint16_t status) {
  // exchange makes the compare and the store one step, so two threads setting the same value
  // notify only once.
  if (status_.exchange(status) == status) return;
  std::shared_ptr<GameConfig> config;
  {
    std::lock_guard<std::mutex> lock(taskMutex_);
    config = config_;
  }
  if (config) config->onStatus.Call(status);
}

LauncherResult UpgradeHandler::RunPatchTask() {
  // Cleared first so that a stop left set by an earlier run does not end this run's progress loop
  // at once.
  const std::shared_ptr<segdl::Event> progressStop = ProgressStopOf(config_);
  progressStop->unset();
  SetStatus(kStatusChecking);
  progress_ = std::make_shared<ProgressHandler>(config_);
  const LauncherResult result = RunPatch();
  // Also ends the progress handler's loop, which the reset below then waits for.
  progressStop->set();
  // The result callback comes only after the progress loop has ended, so no progress call follows
  // the result.
  progress_.reset();
  config_->onUpdateResult.Call(result);
  return result;
}

LauncherResult UpgradeHandler::RunPatch() {
  const PatchSource source = ReadPatchSource(config_->patchUpdate);
  progress_->SetProgress(0);
  SetStatus(kStatusCheckSuccess);

  const std::wstring gameFolder = Utf8ToWide(config_->gameFolder.Get());
  const std::wstring workFolder = GetParentDirectory(gameFolder);
  // An empty work folder means there is nowhere to download to, so the run fails before anything
  // is fetched.
  if (workFolder.empty()) {
    Log(L"[launcher app] patch update has no game folder");
    return LR_DOWNLOAD_FAILED;
  }
  if (!DirectoryExists(gameFolder)) CreateDirectoryTree(gameFolder);
  // Named "<version>_<number>" like the game's packages, with no version and number 0.
  const std::wstring tempFolder = workFolder + L"_0/";
  if (!DirectoryExists(tempFolder)) CreateDirectoryTree(tempFolder);
  // SafePatchFileName leaves no path separators in source.fileName, so the target always lies
  // directly in tempFolder.
  const std::wstring target = tempFolder + Utf8ToWide(source.fileName);

  // from and to are both 0, so the handler polls this object for its percent and byte counts every
  // 60 ms instead of ramping, with no timeout.
  progress_->Start(0, 0, kPollIntervalMs, 0, this);
  SetStatus(kStatusDownloading);
  Report("80011", "start download patch update", 0, "");

  // Starts as INVALID_URL so that a refused source takes the download-failure path below.
  segdl::Result downloaded = segdl::INVALID_URL;
  if (source.trusted) {
    downloaded = Download(source.url, source.sha256, target);
  } else {
    Log(L"[launcher app] patch update refused: no sha256 pin and not https");
  }
  // Checked before progress_->Stop, so a stopped run returns LR_STOPPED with no failure report.
  if (stopped()) return LR_STOPPED;
  progress_->Stop();
  if (downloaded != segdl::SUCCESSED) {
    Report("80012", "download patch update", LR_DOWNLOAD_FAILED, "download patch update failed");
    // Only a digest mismatch gets a status of its own; any other failure keeps the downloading
    // status.
    if (downloaded == segdl::HASH_VERIFY_NOT_PASS) SetStatus(kStatusHashNotPassed);
    return LR_DOWNLOAD_FAILED;
  }
  Report("80012", "download patch update", 0, "download patch update success");
  progress_->SetProgress(0);

  const LauncherResult installed = InstallPatch(target, workFolder);
  if (stopped()) return LR_STOPPED;
  // The record is written only on success; a failed write is logged but does not change the
  // result.
  if (installed == LR_SUCCESS && !RecordRuntimeInstalled(gameFolder)) {
    Log(L"[launcher app] patch update record not written");
  }
  return installed;
}

segdl::Result UpgradeHandler::Download(const std::string& url, const std::string& sha256, const std::wstring& target) {
  auto downloader = std::make_shared<segdl::Downloader>();
  downloader->setThreadNum(HardwareThreads());
  downloader->setSlicePolicy(segdl::FIXED_SIZE, kSliceBytes);
  // Without a pin, no hash check is set on the download.
  if (!sha256.empty()) downloader->setHashVerifyPolicy(segdl::ALWAYS, segdl::SHA256, sha256);
  {
    // Stop looks at the downloader under this lock after setting the flag: one of the two sees
    // the other, so a stop is never lost between here and start.
    std::lock_guard<std::mutex> lock(downloaderMutex_);
    if (stopped()) return segdl::CANCELED;
    downloader_ = downloader;
  }
  // get() blocks the worker until the download ends or Halt's stop() cancels it.
  const segdl::Result result =
      downloader
          ->start(
              url, WideToUtf8(target), nullptr,
              [this](segdl::int64 total, segdl::int64 done) { OnDownloadProgress(total, done); },
              [this](segdl::int64 bytesPerSecond) { config_->onSpeed.Call(bytesPerSecond); })
          .get();
  {
    std::lock_guard<std::mutex> lock(downloaderMutex_);
    // Cleared under the lock so that a later Halt does not reach a finished downloader.
    downloader_.reset();
  }
  return result;
}

void UpgradeHandler::OnDownloadProgress(int64_t total, int64_t downloaded) {
  // Kept for the progress loop, which polls this object as its source.
  totalBytes_ = total;
  downloadedBytes_ = downloaded;
  if (total > 0) {
    const double percent = static_cast<double>(downloaded) * 100.0 / static_cast<double>(total);
    // When the total is unknown (0 or less), the percent keeps its last value; the cap holds if
    // more than the total arrives: 150 of 100 gives 100.
    percent_ = std::min(100, static_cast<int32_t>(percent));
  }
}

LauncherResult UpgradeHandler::InstallPatch(const std::wstring& file, const std::wstring& workFolder) {
  SetStatus(kStatusInstalling);
  Report("80013", "unzip patch update", 0, "");
  Log(L"[launcher app] unzip patch update");
  // Unzip progress reaches progress_ through the static OnUnzipProgress, with this as its context.
  if (!UnzipToDirectory(file, workFolder, &UpgradeHandler::OnUnzipProgress, this)) {
    Report("80014", "unzip patch update", LR_INSTALL_FAILED, "unzip patch update failed");
    Log(L"[launcher app] unzip patch update failed");
  }

  Log(L"[launcher app] install patch update");
  MarkExecutable(file);
  // The wait ends when the installer exits or when Halt sets stopEvent_.
  switch (RunInstaller(file, stopEvent_.get())) {
    case InstallerOutcome::kEnded:
      break;
    case InstallerOutcome::kStopped:
      return LR_STOPPED;
    case InstallerOutcome::kFailed:
      Report("80014", "install patch update", LR_INSTALL_FAILED, "install patch update failed");
      Log(L"[launcher app] install patch update failed");
      return LR_INSTALL_FAILED;
  }

  Report("80205", "start delet patch temporary files", 0, "start delet patch temporary files success");
  Log(L"[launcher app] start delet patch temporary files");
  // The downloaded file goes first, then its whole folder, the "_0" folder made in RunPatch.
  ShellDeletePath(file.c_str());
  RemoveDirectoryTree(GetParentDirectory(file), true);
  Report("80206", "end delet patch temporary files", 0, "end delet patch temporary files success");
  Log(L"[launcher app] end delet patch temporary files");
  progress_->SetProgress(100);
  SetStatus(kStatusInstalled);
  Report("80014", "unzip patch update", 0, "unzip patch update success");
  Log(L"[launcher app] unzip patch update success");
  return LR_SUCCESS;
}

void UpgradeHandler::OnUnzipProgress(const uint32_t& done, const uint32_t& total, std::wstring path, void* context) {
  auto* handler = static_cast<UpgradeHandler*>(context);
  // A total below 1 is skipped, since the percent divides by it.
  if (!handler->progress_ || total < 1) return;
  // Capped at 100: 3 of 4 entries gives 300 / 4 = 75.
  handler->progress_->SetProgress(static_cast<int32_t>(std::min<uint64_t>(100, uint64_t{done} * 100 / total)));
  handler->progress_->SetText(
      FormatW(L"[%d/%d] %s", static_cast<int>(done), static_cast<int>(total), GetFileNameOfPath(path).c_str()));
}

void UpgradeHandler::Report(const std::string& eventId, const std::string& label, int number, const std::string& text) {
  reports_.Report(eventId, label, number, text, kDefaultLogType, "");
}

}  // namespace GAMELAUNCHER

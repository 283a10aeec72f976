/*
 * Runs the package download stages of an update. FetchPackages resets the byte counters to the
 * stage total and reports the start. It then fetches either the one full package or each
 * sub-package and, on success, records the step seconds and reports the end. ApplyIncrement does
 * the same for one increment, then installs it. A file whose MD5 already matches is not downloaded
 * again, and each failed download goes through EndFailedStage.
 */
#include "package_stages.h"

#include <chrono>

#include "package_download.h"
#include "support/text/text_conversion.h"
#include "update/flow/launcher_result.h"
#include "update/install/package_install.h"

namespace GAMELAUNCHER {
namespace {

using Clock = std::chrono::steady_clock;

// Used by DownloadWithRetries for sub-packages and increments; the full package gets one attempt.
constexpr int kAttempts = 3;
constexpr char kStartEvent[] = "80011";
constexpr char kEndEvent[] = "80012";
constexpr char kPackagesStart[] = "start download all game package";
constexpr char kPackagesEnd[] = "download all game package";
constexpr char kIncrementStart[] = "start download increment game data";
constexpr char kIncrementEnd[] = "download increment game data";
constexpr char kSucceeded[] = "download success";
constexpr char kFailed[] = "download failed";

// Up to three attempts, with a pause after each failed one.
bool DownloadWithRetries(FlowState& state, const std::string& url, const std::wstring& target, const std::string& md5) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (DownloadPackage(state, url, target, md5)) return true;
    // The result of Rest is ignored. In a stopped run, DownloadPackage is refused at PutDownload
    // and Rest returns at once, so the remaining attempts end quickly.
    state.Rest(state.limits.retryPause);
  }
  return false;
}

// A stage that failed for good: its report, status 6, the progress handler gone.
void EndFailedStage(FlowState& state, const char* label, const std::string& version) {
  state.Report(kEndEvent, label, LR_DOWNLOAD_FAILED, kFailed, version);
  state.SetStatus(kStatusDownloadFailure);
  state.StopProgress();
}

int FetchFullPackage(FlowState& state, UpdateInfo& info, const std::wstring& downloadDir) {
  // For example, interior version 1203 gives downloadDir + "game_all_package_1203". fullLocalPath
  // is set even when the download fails.
  const std::wstring target = downloadDir + L"game_all_package_" + Utf8ToWide(info.interiorVersion);
  info.fullLocalPath = target;
  if (IsCompletePackage(target, info.fullMd5)) return LR_SUCCESS;
  if (DownloadPackage(state, info.fullUrl, target, info.fullMd5)) return LR_SUCCESS;
  state.Rest(state.limits.retryPause);
  EndFailedStage(state, kPackagesEnd, info.interiorVersion);
  // A stopped run ends with 101 whatever is returned here; it costs no round.
  if (state.stop.requested()) return LR_STOPPED;
  // The first failures of the process give a retry; later ones give the final failure.
  return state.places.fullPackageFailures->AddAndChooseResult();
}

int FetchSubPackages(FlowState& state, UpdateInfo& info, const std::wstring& downloadDir) {
  for (std::size_t position = 0; position < info.subPackages.size(); ++position) {
    PackageEntry& entry = info.subPackages[position];
    // The files are named by position: game_package_0, game_package_1, and so on.
    entry.localPath = downloadDir + L"game_package_" + std::to_wstring(position);
    if (!IsCompletePackage(entry.localPath, entry.md5) &&
        !DownloadWithRetries(state, entry.url, entry.localPath, entry.md5)) {
      EndFailedStage(state, kPackagesEnd, info.interiorVersion);
      return LR_DOWNLOAD_FAILED;
    }
    // This also runs for files that were already complete, so they count towards the percentage. A
    // size of zero or less adds nothing.
    state.counters.AddFinished(entry.size);
  }
  return LR_SUCCESS;
}

}  // namespace

int FetchPackages(FlowState& state, UpdateInfo& info, const std::wstring& downloadDir) {
  const Clock::time_point start = Clock::now();
  const bool full = !info.fullUrl.empty();
  // The total may be zero or negative when the remote size was unknown. The progress callback then
  // leaves current bytes alone and the percentage stays put.
  const int64_t total = full ? info.fullSize : info.subPackageTotal;
  state.counters.BeginStage(total);
  state.config->totalBytes = total;
  state.Report(kStartEvent, kPackagesStart, 0, "", info.interiorVersion);
  const int result = full ? FetchFullPackage(state, info, downloadDir) : FetchSubPackages(state, info, downloadDir);
  if (result != LR_SUCCESS) return result;
  state.SetStepSeconds(start);
  state.Report(kEndEvent, kPackagesEnd, 0, kSucceeded, info.interiorVersion);
  return LR_SUCCESS;
}

int ApplyIncrement(FlowState& state, const UpdateInfo& info, const PackageEntry& entry, const std::wstring& downloadDir,
                   const std::wstring& installDir) {
  const Clock::time_point start = Clock::now();
  state.counters.BeginStage(entry.size);
  state.ShowProgress(0);
  state.SetStatus(kStatusDownloading);
  // For example, version 57 gives downloadDir + "game_increate_57".
  const std::wstring target = downloadDir + L"game_increate_" + Utf8ToWide(entry.version);
  if (!IsCompletePackage(target, entry.md5)) {
    // The total bytes and the step duration are reset only when a download actually happens.
    state.config->totalBytes = entry.size;
    state.config->updateSeconds.Set("");
    state.Report(kStartEvent, kIncrementStart, 0, "", entry.version);
    if (!DownloadWithRetries(state, entry.url, target, entry.md5)) {
      EndFailedStage(state, kIncrementEnd, entry.version);
      return LR_DOWNLOAD_FAILED;
    }
    state.SetStepSeconds(start);
    state.Report(kEndEvent, kIncrementEnd, 0, kSucceeded, entry.version);
    state.counters.ClearAll();
  }
  // A stop during or after the download ends the stage here, before anything is installed.
  if (state.stop.requested()) return LR_STOPPED;
  if (!InstallIncrement(state, target, downloadDir, installDir, info.externalVersion, entry.version)) {
    return LR_INSTALL_FAILED;
  }
  return LR_SUCCESS;
}

}  // namespace GAMELAUNCHER

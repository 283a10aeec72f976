/*
 * Runs one update on the worker. RunUpdate resets the progress-stop event and the pause flag, puts
 * a fresh progress handler in place and runs DoUpgrade. It then sets the stop event, stops
 * progress and hands the final result to onUpdateResult. DoUpgrade first finishes any unzip an
 * earlier run left and clears leftovers of a killed run, then queries the update info and returns
 * early when nothing is new. Otherwise it checks and makes the install folder, installs a full or
 * split package when the version differs, and applies each increment. FlowState is shared by every
 * step: its stop request is checked between steps, and its counters feed the progress handler.
 */
#include "update_run.h"

#include <chrono>
#include <memory>
#include <string>

#include "package_stages.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "update/install/folder_guard.h"
#include "update/install/install_dir.h"
#include "update/install/package_install.h"
#include "update/install/run_leftovers.h"
#include "update/install/version_file.h"
#include "update/progress/progress_stop.h"
#include "update_query.h"

namespace GAMELAUNCHER {
namespace {

// Interval handed to ProgressHandler::Start once downloading begins.
constexpr int32_t kProgressIntervalMs = 60;

// The query, tried the configured number of repeats more, one attempt right after the other.
bool QueryWithRepeats(FlowState& state, UpdateInfo& info) {
  // With checkRetries = 2 the query runs at most three times (attempts 0, 1, 2); a negative value
  // means no attempt and false. A stop request ends the loop before the next attempt.
  for (int32_t attempt = 0; attempt <= state.config->checkRetries && !state.stop.requested(); ++attempt) {
    // Each attempt starts from an empty UpdateInfo, so fields filled by a failed attempt do not
    // carry into the next.
    info = UpdateInfo();
    if (QueryUpdateInfo(state, info)) return true;
  }
  return false;
}

// The tree is made only when the folder is missing; true when it already existed or was made.
bool EnsureFolder(const std::wstring& folder) { return DirectoryExists(folder) || CreateDirectoryTree(folder); }

// The folder the update will fill and later swap away must be one it may clear: the install
// folder's path comes from hardConfig.ini, which anyone can edit.
bool InstallDirIsUsable(const std::wstring& installDir) {
  // The numeric FolderCheck value is what the refusal log shows.
  const FolderCheck check = CheckFolderToClear(installDir);
  if (check == FolderCheck::kAllowed) return true;
  WriteLog(L"[IncreUpgradeHandler] refused install folder (%d): %s", static_cast<int>(check), installDir.c_str());
  return false;
}

// Returns the fetch's own code when the fetch fails, LR_STOPPED when a stop came during the fetch,
// and LR_INSTALL_FAILED when the install fails.
int InstallPackageStage(FlowState& state, UpdateInfo& info, const std::wstring& downloadDir,
                        const std::wstring& installDir) {
  const int fetched = FetchPackages(state, info, downloadDir);
  if (fetched != LR_SUCCESS) return fetched;
  if (state.stop.requested()) return LR_STOPPED;
  // The counters the progress handler reads are reset between the download and the install.
  state.counters.ClearAll();
  if (!InstallPackages(state, info, downloadDir, installDir)) return LR_INSTALL_FAILED;
  // The config then holds the version just installed before the second query runs.
  ReloadVersion(*state.config);
  // The increments to lay over the new install come from a second query.
  info.subPackages.clear();
  // If the second query fails, info keeps no increments, so DoUpgrade's increment loop does
  // nothing and this stage still returns LR_SUCCESS.
  info.increments.clear();
  UpdateInfo next;
  if (QueryUpdateInfo(state, next)) {
    info = std::move(next);
  } else {
    WriteLog(L"%s", L"get increment update data error!");
  }
  return LR_SUCCESS;
}

int DoUpgrade(FlowState& state) {
  GameConfig& config = *state.config;
  state.ShowProgress(0);
  // The resume comes before the query: on success it reloads the version, so the comparison below
  // sees the version after the resume.
  ResumeInterruptedUnzip(state);
  RemoveKilledRunLeftovers(state);

  UpdateInfo info;
  if (!QueryWithRepeats(state, info)) {
    state.SetStatus(kStatusCheckFailure);
    return LR_CHECK_FAILED;
  }
  state.SetStatus(kStatusCheckSuccess);

  // Compares the decimal text of verCode with interiorVersion: 1203 matches "1203", but "01203"
  // counts as different.
  const bool versionDiffers = std::to_string(config.verCode.load()) != info.interiorVersion;
  // Up to date only when the versions match and no increment is listed.
  if (!versionDiffers && info.increments.empty()) {
    state.ShowProgress(100);
    state.StopProgress();
    return LR_UP_TO_DATE;
  }

  const std::wstring installDir = GetInstallDir(config, state.workDir);
  // The check runs before creation, so a refused path is never made.
  if (!InstallDirIsUsable(installDir) || !EnsureFolder(installDir)) {
    state.SetStatus(kStatusInstallFailure);
    state.StopProgress();
    return LR_INSTALL_FAILED;
  }
  config.gameFolder.Set(WideToUtf8(installDir));
  // With externalVersion "1.2" and interiorVersion "1203", the download goes to the install
  // folder's parent plus "1.2_1203/".
  const std::wstring downloadDir = GetParentDirectory(installDir) + Utf8ToWide(info.externalVersion) + L"_" +
                                   Utf8ToWide(info.interiorVersion) + L"/";
  EnsureFolder(downloadDir);

  // Progress is started only when a handler is current.
  if (std::shared_ptr<ProgressHandler> progress = state.CurrentProgress()) {
    progress->Start(0, 0, kProgressIntervalMs, 0, &state.counters);
  }
  state.SetStatus(kStatusDownloading);

  // A matching version with increments skips the package stage and applies only the increments.
  if (info.hasPackages && versionDiffers) {
    const int installed = InstallPackageStage(state, info, downloadDir, installDir);
    if (installed != LR_SUCCESS) return installed;
  }
  // Increments are applied in listed order; the first failure returns its code, and the download
  // folder is left in place.
  for (const PackageEntry& entry : info.increments) {
    const int applied = ApplyIncrement(state, info, entry, downloadDir, installDir);
    if (applied != LR_SUCCESS) return applied;
  }

  // The download folder is removed only after every step succeeded, and only through the folder
  // guard.
  RemoveFolderTreeChecked(downloadDir);
  state.StopProgress();
  return LR_SUCCESS;
}

}  // namespace

LauncherResult RunUpdate(FlowState& state) {
  GameConfig& config = *state.config;
  // The event is cleared before the run and set after DoUpgrade, whatever DoUpgrade returned.
  const std::shared_ptr<segdl::Event> progressStop = ProgressStopOf(state.config);
  progressStop->unset();
  state.paused = false;
  state.SetStatus(kStatusChecking);
  state.PutProgress(std::make_shared<ProgressHandler>(state.config));
  const int result = DoUpgrade(state);
  progressStop->set();
  state.StopProgress();
  // A stop request overrides any result, a success included.
  const LauncherResult ended = state.stop.requested() ? LR_STOPPED : static_cast<LauncherResult>(result);
  config.onUpdateResult.Call(ended);
  return ended;
}

}  // namespace GAMELAUNCHER

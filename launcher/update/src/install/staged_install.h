// The staged install of one package: unpacked into "<install>.staging" beside the install folder
// with the record of installed files the folder gets, then moved in ("replace": the files the
// folder's record lists go aside into "<install>.old", each staged file is renamed in, the old
// ones are deleted; "merge": each staged file is renamed over the old one). Each step is
// repeatable, so a run that was killed anywhere is finished by doing the rest again as the unzip
// record says.
#pragma once

#include <filesystem>
#include <string>

#include "update/install/install_run.h"

namespace GAMELAUNCHER {

// Codes of the staged install, beside the unzip routines' own.
inline constexpr int kInstallFolderRefused = -301;  // CheckFolderToClear refused the install folder
inline constexpr int kStagingUnavailable = -302;    // the staging folder could not be made empty
inline constexpr int kMoveInFailed = -303;          // the staged files could not all be moved in

enum class StageMode { kReplace, kMerge };

struct StagedFolders {
  std::filesystem::path install;
  std::filesystem::path staging;
  std::filesystem::path old;
};

// The folders beside installDir; install empty when the folder cannot be mapped.
StagedFolders StagedFoldersOf(const std::wstring& installDir);

// The record before an unzip: package, download folder, install folder, mode, not yet staged. The
// versions (vercode, uzipversion) are the caller's to write before it.
void WriteUnzipRecord(const std::wstring& settingsPath, const std::wstring& zip, const std::wstring& downloadDir,
                      const std::wstring& installDir, StageMode mode);
// Empties every key but vercode.
void ClearUnzipRecord(const std::wstring& settingsPath);

// Unzips zip into the staging folder (unless alreadyStaged), marks the record staged and moves the
// files in. 0, an unzip code or one of the codes above. The record is the caller's to clear.
int InstallStaged(InstallRun& run, const std::wstring& zip, const std::wstring& installDir, StageMode mode,
                  bool alreadyStaged);

}  // namespace GAMELAUNCHER

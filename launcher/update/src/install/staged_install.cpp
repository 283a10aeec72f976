#include "staged_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "native_path.h"
#include "posix/unique_fd.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "update/install/folder_guard.h"
#include "update/install/unzip_record.h"
#include "update/install/unzip_with_fallback.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(const fs::path& path) { return Utf8ToWide(path.string()); }

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error)
    WriteLog(L"[install] cannot move %s to %s: %S\n", Wide(from).c_str(), Wide(to).c_str(), error.message().c_str());
  return !error;
}

// What the unzip wrote is on the disk before the record says it is complete.
void SyncFolder(const fs::path& folder) {
  const posix::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::syncfs(fd.get());
}

int UnzipIntoStaging(InstallRun& run, const std::wstring& zip, const StagedFolders& folders) {
  if (!RemoveFolderTreeChecked(Wide(folders.staging)) || !RemoveFolderTreeChecked(Wide(folders.old))) {
    return kStagingUnavailable;
  }
  std::error_code error;
  fs::create_directories(folders.staging, error);
  if (error) return kStagingUnavailable;
  const int code = UnzipWithFallback(zip, NativeFolderText(folders.staging), OnUnzipProgress, &run);
  if (code != 0) {
    RemoveFolderTreeChecked(Wide(folders.staging));
    return code;
  }
  SyncFolder(folders.staging);
  return 0;
}

// The old folder aside, the staging folder in its place, the old one deleted. Each step is
// skipped when it was done before an interruption.
bool SwapIn(const StagedFolders& folders) {
  if (Exists(folders.staging)) {
    if (Exists(folders.install)) {
      if (Exists(folders.old) && !RemoveFolderTreeChecked(Wide(folders.old))) return false;
      if (!Rename(folders.install, folders.old)) return false;
    }
    if (!Rename(folders.staging, folders.install)) {
      if (Exists(folders.old)) Rename(folders.old, folders.install);
      return false;
    }
  } else if (!Exists(folders.install)) {
    return false;  // nothing staged and no game: keep whatever the old folder holds
  }
  RemoveFolderTreeChecked(Wide(folders.old));  // a leftover is deleted by the next install
  return true;
}

// Every staged file renamed over its counterpart; what was moved before an interruption is no
// longer in the staging folder.
bool MergeIn(const StagedFolders& folders) {
  if (!Exists(folders.staging)) return true;
  std::error_code error;
  std::vector<fs::path> files;
  std::vector<fs::path> subfolders;
  for (fs::recursive_directory_iterator it(folders.staging, error), end; !error && it != end; it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(folders.staging);
    if (it->is_directory(error) && !it->is_symlink(error)) {
      subfolders.push_back(relative);
    } else {
      files.push_back(relative);
    }
  }
  if (error) return false;
  fs::create_directories(folders.install, error);
  if (error) return false;
  for (const fs::path& folder : subfolders) {
    fs::create_directories(folders.install / folder, error);
    if (error) return false;
  }
  for (const fs::path& file : files) {
    if (!Rename(folders.staging / file, folders.install / file)) return false;
  }
  return RemoveFolderTreeChecked(Wide(folders.staging));
}

}  // namespace

StagedFolders StagedFoldersOf(const std::wstring& installDir) {
  StagedFolders folders;
  folders.install = NativePath(installDir);
  if (folders.install.empty() || !folders.install.has_filename()) return StagedFolders();
  folders.staging = folders.install;
  folders.staging += ".staging";
  folders.old = folders.install;
  folders.old += ".old";
  return folders;
}

// Each key is a write of its own, and a resume starts from uzipfile: it is written last and
// cleared first, so that a kill between two writes never leaves a package beside keys of another
// record (or none).
void WriteUnzipRecord(const std::wstring& settingsPath, const std::wstring& zip, const std::wstring& downloadDir,
                      const std::wstring& installDir, StageMode mode) {
  WriteUnzipInfo(settingsPath, UnzipKeys::kDownloadFolder, downloadDir);
  WriteUnzipInfo(settingsPath, UnzipKeys::kDestFolder, installDir);
  WriteUnzipInfo(settingsPath, UnzipKeys::kMode, mode == StageMode::kReplace ? kReplaceMode : L"");
  WriteUnzipInfo(settingsPath, UnzipKeys::kStaged, L"");
  WriteUnzipInfo(settingsPath, UnzipKeys::kFile, zip);
}

void ClearUnzipRecord(const std::wstring& settingsPath) {
  for (const wchar_t* key : {UnzipKeys::kFile, UnzipKeys::kDownloadFolder, UnzipKeys::kDestFolder, UnzipKeys::kMode,
                             UnzipKeys::kStaged, UnzipKeys::kVersion}) {
    WriteUnzipInfo(settingsPath, key, L"");
  }
}

int InstallStaged(InstallRun& run, const std::wstring& zip, const std::wstring& installDir, StageMode mode,
                  bool alreadyStaged) {
  if (CheckFolderToClear(installDir) != FolderCheck::kAllowed) {
    WriteLog(L"[install] refused install folder: %s\n", installDir.c_str());
    return kInstallFolderRefused;
  }
  const StagedFolders folders = StagedFoldersOf(installDir);
  if (folders.install.empty()) return kInstallFolderRefused;
  if (!alreadyStaged) {
    const int code = UnzipIntoStaging(run, zip, folders);
    if (code != 0) return code;
    WriteUnzipInfo(run.SettingsPath(), UnzipKeys::kStaged, L"1");
  }
  const bool movedIn = mode == StageMode::kReplace ? SwapIn(folders) : MergeIn(folders);
  return movedIn ? 0 : kMoveInFailed;
}

}  // namespace GAMELAUNCHER

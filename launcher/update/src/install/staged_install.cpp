#include "staged_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <system_error>
#include <vector>

#include "native_path.h"
#include "posix/unique_fd.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "update/install/folder_guard.h"
#include "update/install/installed_files.h"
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

// Every file below folder (symbolic links too), relative to it.
bool ListFiles(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& subfolders) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(folder);
    if (it->is_directory(error) && !it->is_symlink(error)) {
      subfolders.push_back(relative);
    } else {
      files.push_back(relative);
    }
  }
  return !error;
}

// The record the install folder gets with the staged files: what they are, and for an increment
// also what the folder's record listed before.
bool RecordStagedFiles(const StagedFolders& folders, StageMode mode) {
  std::vector<fs::path> files;
  std::vector<fs::path> subfolders;
  if (!ListFiles(folders.staging, files, subfolders)) return false;
  if (mode == StageMode::kMerge) {
    for (fs::path& file : ReadInstalledFiles(folders.install)) files.push_back(std::move(file));
  }
  return WriteInstalledFiles(folders.staging, std::move(files));
}

int UnzipIntoStaging(InstallRun& run, const std::wstring& zip, const StagedFolders& folders, StageMode mode) {
  if (!RemoveFolderTreeChecked(Wide(folders.staging)) || !RemoveFolderTreeChecked(Wide(folders.old))) {
    return kStagingUnavailable;
  }
  std::error_code error;
  fs::create_directories(folders.staging, error);
  if (error) return kStagingUnavailable;
  const int code = UnzipWithFallback(zip, NativeFolderText(folders.staging), OnUnzipProgress, &run);
  if (code != 0 || !RecordStagedFiles(folders, mode)) {
    RemoveFolderTreeChecked(Wide(folders.staging));
    return code != 0 ? code : kStagingUnavailable;
  }
  SyncFolder(folders.staging);
  return 0;
}

// True when folder / relative, links followed, is folder or lies in it: a name the player turned
// into a link does not lead the install elsewhere.
bool ResolvesInside(const fs::path& folder, const fs::path& relative) {
  std::error_code error;
  const fs::path root = fs::weakly_canonical(folder, error);
  if (error) return false;
  const fs::path resolved = fs::weakly_canonical(folder / relative, error);
  if (error) return false;
  const fs::path inside = resolved.lexically_relative(root);
  return !inside.empty() && *inside.begin() != "..";
}

// The file moved from one folder to the same place below another; nothing to do when it is gone
// (moved before an interruption) or is a folder.
bool MoveFileBetween(const fs::path& from, const fs::path& to, const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(from / file, error);
  if (!fs::exists(status) || fs::is_directory(status)) return true;
  if (!ResolvesInside(from, file.parent_path())) return true;
  fs::create_directories((to / file).parent_path(), error);
  return !error && Rename(from / file, to / file);
}

// The folders of the files, deepest first, removed when they were left empty.
void RemoveEmptiedFolders(const fs::path& folder, const std::vector<fs::path>& files) {
  std::vector<fs::path> parents;
  for (const fs::path& file : files) {
    for (fs::path parent = file.parent_path(); !parent.empty(); parent = parent.parent_path()) parents.push_back(parent);
  }
  std::sort(parents.begin(), parents.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& parent : parents) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(folder / parent, error)) && ResolvesInside(folder, parent)) {
      fs::remove(folder / parent, error);  // only an empty folder goes
    }
  }
}

// Before a replace: the files the install folder's record lists go aside into the old folder, the
// record last, so its absence (or the staged record having moved in) says this step is done.
// What the record does not list is not the launcher's and stays.
bool SetRecordedFilesAside(const StagedFolders& folders) {
  const fs::path record(kInstalledFilesName);
  if (!Exists(folders.staging / record) || !Exists(folders.install / record)) return true;
  const std::vector<fs::path> files = ReadInstalledFiles(folders.install);
  for (const fs::path& file : files) {
    if (file != record && !MoveFileBetween(folders.install, folders.old, file)) return false;
  }
  RemoveEmptiedFolders(folders.install, files);
  return MoveFileBetween(folders.install, folders.old, record);
}

// Every staged file renamed over its counterpart, the record last; what was moved before an
// interruption is no longer in the staging folder.
bool MergeIn(const StagedFolders& folders) {
  if (!Exists(folders.staging)) return true;
  std::vector<fs::path> files;
  std::vector<fs::path> subfolders;
  if (!ListFiles(folders.staging, files, subfolders)) return false;
  std::stable_partition(files.begin(), files.end(),
                        [](const fs::path& file) { return file != fs::path(kInstalledFilesName); });
  std::error_code error;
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

// The recorded files of the last install aside, the staged ones in, the old ones deleted. Each
// step is skipped when it was done before an interruption.
bool ReplaceIn(const StagedFolders& folders) {
  if (!Exists(folders.staging) && !Exists(folders.install)) return false;  // nothing staged and no game
  if (!SetRecordedFilesAside(folders) || !MergeIn(folders)) return false;
  RemoveFolderTreeChecked(Wide(folders.old));  // a leftover is deleted by the next install
  return true;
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
    const int code = UnzipIntoStaging(run, zip, folders, mode);
    if (code != 0) return code;
    WriteUnzipInfo(run.SettingsPath(), UnzipKeys::kStaged, L"1");
  }
  const bool movedIn = mode == StageMode::kReplace ? ReplaceIn(folders) : MergeIn(folders);
  return movedIn ? 0 : kMoveInFailed;
}

}  // namespace GAMELAUNCHER

#include "staged_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <system_error>
#include <vector>

#include "folder_walk.h"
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

// The file's name moved from one folder to another (a link there is replaced, not followed).
bool RenameBetween(int fromFolder, int toFolder, const fs::path& file) {
  const std::string name = file.filename().string();
  if (::renameat(fromFolder, name.c_str(), toFolder, name.c_str()) == 0) return true;
  const std::string reason = std::generic_category().message(errno);
  WriteLog(L"[install] cannot move %s: %S\n", Wide(file).c_str(), reason.c_str());
  return false;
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

// The file moved from one folder to the same place below another; nothing to do when it is gone
// (moved before an interruption), is a folder, or lies behind a link: a recorded file is only
// where the install put it.
bool MoveFileBetween(int from, int to, const fs::path& file) {
  const posix::UniqueFd fromParent = OpenFolderBelow(from, file.parent_path());
  struct stat status {};
  if (!fromParent || ::fstatat(fromParent.get(), file.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISDIR(status.st_mode)) {
    return true;
  }
  const posix::UniqueFd toParent = MakeFolderBelow(to, file.parent_path());
  return toParent && RenameBetween(fromParent.get(), toParent.get(), file);
}

// The folders of the files, deepest first, removed when they were left empty.
void RemoveEmptiedFolders(int folder, const std::vector<fs::path>& files) {
  std::vector<fs::path> parents;
  for (const fs::path& file : files) {
    for (fs::path parent = file.parent_path(); !parent.empty(); parent = parent.parent_path()) parents.push_back(parent);
  }
  std::sort(parents.begin(), parents.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& parent : parents) {
    const posix::UniqueFd above = OpenFolderBelow(folder, parent.parent_path());
    if (above) ::unlinkat(above.get(), parent.filename().c_str(), AT_REMOVEDIR);  // only an empty folder goes
  }
}

// Before a replace: the files the install folder's record lists go aside into the old folder, the
// record last, so its absence (or the staged record having moved in) says this step is done.
// What the record does not list is not the launcher's and stays.
bool SetRecordedFilesAside(const StagedFolders& folders) {
  const fs::path record(kInstalledFilesName);
  if (!Exists(folders.staging / record) || !Exists(folders.install / record)) return true;
  const std::vector<fs::path> files = ReadInstalledFiles(folders.install);
  std::error_code error;
  fs::create_directories(folders.old, error);
  const posix::UniqueFd install = OpenFolder(folders.install);
  const posix::UniqueFd old = OpenFolder(folders.old);
  if (!install || !old) return false;
  for (const fs::path& file : files) {
    if (file != record && !MoveFileBetween(install.get(), old.get(), file)) return false;
  }
  RemoveEmptiedFolders(install.get(), files);
  return MoveFileBetween(install.get(), old.get(), record);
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
  const posix::UniqueFd install = OpenFolder(folders.install);
  const posix::UniqueFd staging = OpenFolder(folders.staging);
  if (!install || !staging) return false;
  for (const fs::path& folder : subfolders) {
    if (!MakeFolderBelow(install.get(), folder)) return false;
  }
  for (const fs::path& file : files) {
    const posix::UniqueFd from = OpenFolderBelow(staging.get(), file.parent_path());
    const posix::UniqueFd to = MakeFolderBelow(install.get(), file.parent_path());
    if (!from || !to || !RenameBetween(from.get(), to.get(), file)) return false;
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

/*
 * Installs downloaded full, split and increment packages into the install folder through
 * InstallStaged. An unzip record in the settings lets a killed install resume at the next start.
 * Each install writes that record (zip, download folder, destination, mode) before unzipping.
 * CompleteInstall then writes ver.ini from the record, deletes the packages and clears the record.
 * ResumeInterruptedUnzip replays a leftover record, and failures send 80014 reports and 104004
 * warnings.
 */
#include "update/install/package_install.h"

#include <chrono>

#include "core/base/config/status_index.h"
#include "staged_install.h"
#include "support/files/file_existence.h"
#include "support/log/launcher_log.h"
#include "support/shell/shell_delete.h"
#include "support/text/gbk_text.h"
#include "support/text/text_conversion.h"
#include "update/flow/update_warnings.h"
#include "update/install/folder_guard.h"
#include "update/install/part_merge.h"
#include "update/install/unzip_record.h"
#include "update/install/version_file.h"

namespace GAMELAUNCHER {
namespace {

// Number carried by the 80014 failure reports.
constexpr int kFailedNumber = 105;
constexpr char kWarningTitle[] = "游戏包解压失败";
constexpr char kPackageLabel[] = "unzip game package";
constexpr char kIncrementLabel[] = "unzip game increment package";
constexpr wchar_t kMergedName[] = L"tmpGamePackageData.zip";

using Clock = std::chrono::steady_clock;

// Elapsed time in whole seconds, truncated.
std::string SecondsSince(Clock::time_point start) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
}

std::string UnzipFailureDetail(const std::wstring& zip, const std::wstring& installDir, int code) {
  return "uzip package file: " + WideToUtf8(zip) + ", dest: " + WideToUtf8(installDir) +
         "error code: " + std::to_string(code);
}

// These warnings carry an empty number.
void Warn(InstallRun& run, const std::string& title, const std::string& message, const std::string& detail) {
  run.Warn(MakeUpdateWarning(run.Config(), "104004", "client", "user", detail, "", title, message));
}

// The versions ver.ini gets once the files are in place; in the record, a resume writes the same.
void RecordVersions(InstallRun& run, const std::string& version, const std::string& verCode) {
  // The versions go into the record before any unzip, so both CompleteInstall and a resume can
  // write them into ver.ini.
  WriteUnzipInfo(run.SettingsPath(), UnzipKeys::kVerCode, Utf8ToWide(verCode));
  WriteUnzipInfo(run.SettingsPath(), UnzipKeys::kVersion, Utf8ToWide(version));
}

void WriteRecordedVersions(InstallRun& run) {
  const std::wstring settingsPath = run.SettingsPath();
  WriteVersionFile(run.Config(), WideToUtf8(ReadUnzipInfo(settingsPath, UnzipKeys::kVersion)),
                   WideToUtf8(ReadUnzipInfo(settingsPath, UnzipKeys::kVerCode)));
}

// ver.ini first, then the packages, the record last: until it is cleared the record says the files
// are in place (staged), so a kill at any step is finished by the next start's resume.
void CompleteInstall(InstallRun& run, const std::vector<std::wstring>& packages) {
  WriteRecordedVersions(run);
  for (const std::wstring& package : packages) ShellDeletePath(package.c_str());
  ClearUnzipRecord(run.SettingsPath());
}

// The full package replaces the folder's contents; on failure the record stays, so the next
// start's resume takes it up.
int InstallFullPackage(InstallRun& run, const UpdateInfo& info, const std::wstring& downloadDir,
                       const std::wstring& installDir) {
  WriteUnzipRecord(run.SettingsPath(), info.fullLocalPath, downloadDir, installDir, StageMode::kReplace);
  const int code = InstallStaged(run, info.fullLocalPath, installDir, StageMode::kReplace, false);
  if (code == 0) CompleteInstall(run, {info.fullLocalPath});
  return code;
}

}  // namespace

bool InstallPackages(InstallRun& run, const UpdateInfo& info, const std::wstring& downloadDir,
                     const std::wstring& installDir) {
  const Clock::time_point start = Clock::now();
  GameConfig& config = run.Config();
  // Cleared first, so a failed install leaves it empty.
  config.updateSeconds.Set("");
  run.Report("80013", "start unzip game package", 0, "", info.interiorVersion);
  run.SetStatus(kStatusInstalling);
  run.ShowProgress(0);
  RecordVersions(run, info.externalVersion, info.interiorVersion);

  std::string message;
  std::string detail;
  bool installed = false;
  // A full package is used whenever fullLocalPath is set; otherwise the split parts are used.
  if (!info.fullLocalPath.empty()) {
    const int code = InstallFullPackage(run, info, downloadDir, installDir);
    installed = code == 0;
    if (!installed) {
      message = GbkFromUtf8("整包解压失败，解压错误码：") + std::to_string(code);
      detail = UnzipFailureDetail(info.fullLocalPath, installDir, code);
      WriteLog(L"[launcher app] unzip game failed: %s\n", info.fullLocalPath.c_str());
    }
  } else {
    // The message is set up front because it is only read on failure.
    message = GbkFromUtf8("游戏分包解压失败！");
    installed = InstallSubPackages(run, info.subPackages, downloadDir, installDir, detail);
  }

  if (installed) {
    config.updateSeconds.Set(SecondsSince(start));
    run.Report("80014", kPackageLabel, 0, "uzip success", info.interiorVersion);
    return true;
  }
  run.Report("80014", kPackageLabel, kFailedNumber, "uzip failed", info.interiorVersion);
  run.SetStatus(kStatusInstallFailure);
  run.StopProgress();
  Warn(run, kWarningTitle, message, detail);
  return false;
}

// One part is installed as it is; several are first merged into tmpGamePackageData.zip in the
// download folder. With three parts, four files are deleted on success.
bool InstallSubPackages(InstallRun& run, const std::vector<PackageEntry>& packages, const std::wstring& downloadDir,
                        const std::wstring& installDir, std::string& detail) {
  // Gives false with a detail when no parts are listed.
  if (packages.empty()) {
    detail = "uzip package of no vector data!";
    return false;
  }
  std::wstring zip = packages.front().localPath;
  if (packages.size() > 1) {
    zip = downloadDir + kMergedName;
    std::vector<std::wstring> parts;
    for (const PackageEntry& package : packages) parts.push_back(package.localPath);
    if (!MergeParts(parts, zip, detail)) return false;
  }
  WriteUnzipRecord(run.SettingsPath(), zip, downloadDir, installDir, StageMode::kReplace);
  const int code = InstallStaged(run, zip, installDir, StageMode::kReplace, false);
  if (code != 0) {
    detail = UnzipFailureDetail(zip, installDir, code);
    WriteLog(L"uzip file error: %s\n", zip.c_str());
    return false;
  }
  std::vector<std::wstring> files;
  for (const PackageEntry& package : packages) files.push_back(package.localPath);
  if (packages.size() > 1) files.push_back(zip);
  CompleteInstall(run, files);
  return true;
}

// kMerge lays the increment over the files already installed.
bool InstallIncrement(InstallRun& run, const std::wstring& package, const std::wstring& downloadDir,
                      const std::wstring& installDir, const std::string& externalVersion, const std::string& version) {
  run.SetStatus(kStatusInstalling);
  run.ShowProgress(0);
  const Clock::time_point start = Clock::now();
  run.Report("80013", "start unzip game increment package", 0, "", version);
  RecordVersions(run, externalVersion, version);
  WriteUnzipRecord(run.SettingsPath(), package, downloadDir, installDir, StageMode::kMerge);

  const int code = InstallStaged(run, package, installDir, StageMode::kMerge, false);
  if (code != 0) {
    run.SetStatus(kStatusInstallFailure);
    run.StopProgress();
    WriteLog(L"uzip increment net file error: %s\n", package.c_str());
    run.Report("80014", kIncrementLabel, kFailedNumber, "uzip failed", version);
    Warn(run, GbkFromUtf8(kWarningTitle), GbkFromUtf8("游戏增量包解压失败，错误码：") + std::to_string(code),
         UnzipFailureDetail(package, installDir, code));
    return false;
  }
  CompleteInstall(run, {package});
  // The time is measured up to after CompleteInstall.
  run.Config().updateSeconds.Set(SecondsSince(start));
  run.Report("80014", kIncrementLabel, 0, "uzip success", version);
  return true;
}

void ResumeInterruptedUnzip(InstallRun& run) {
  const std::wstring settingsPath = run.SettingsPath();
  const std::wstring zip = ReadUnzipInfo(settingsPath, UnzipKeys::kFile);
  const bool staged = ReadUnzipInfo(settingsPath, UnzipKeys::kStaged) == L"1";
  // Nothing to do when the record names no zip, or when the zip is gone and nothing was staged.
  if (zip.empty() || (!FileExists(zip) && !staged)) return;

  run.SetStatus(kStatusInstalling);
  // An earlier launcher's record has no version text: the one ver.ini holds now is kept, before a
  // swap takes that file away with the old folder.
  if (ReadUnzipInfo(settingsPath, UnzipKeys::kVersion).empty()) {
    WriteUnzipInfo(settingsPath, UnzipKeys::kVersion, Utf8ToWide(ReadVersionText(run.Config())));
  }
  // The destination and the mode come from the record, not from the current config.
  const std::wstring installDir = ReadUnzipInfo(settingsPath, UnzipKeys::kDestFolder);
  // Any mode text other than kReplaceMode means merge.
  const StageMode mode =
      ReadUnzipInfo(settingsPath, UnzipKeys::kMode) == kReplaceMode ? StageMode::kReplace : StageMode::kMerge;
  const int code = InstallStaged(run, zip, installDir, mode, staged);
  if (code == 0) {
    // ver.ini is written and the version reloaded only when the resume succeeded.
    WriteRecordedVersions(run);
    ReloadVersion(run.Config());
  } else {
    WriteLog(L"[install] resumed unzip of %s failed: %d\n", zip.c_str(), code);
  }

  const std::wstring downloadDir = ReadUnzipInfo(settingsPath, UnzipKeys::kDownloadFolder);
  // Without a recorded download folder, or when its removal is refused or fails, only the zip is
  // deleted.
  if (downloadDir.empty() || !RemoveFolderTreeChecked(downloadDir)) ShellDeletePath(zip.c_str());
  // The record is cleared even after a failed resume, so that resume is not tried again.
  ClearUnzipRecord(settingsPath);
}

}  // namespace GAMELAUNCHER

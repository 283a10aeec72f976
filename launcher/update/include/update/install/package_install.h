// Installing downloaded packages into the game folder, and finishing an install a previous run
// left. The old game stays playable until the new files are complete: a package is unpacked into a
// staging folder beside the install folder ("<install>.staging") and only then moved in. A full
// package or the sub-packages replace what the last installs put in the folder (the files its
// record lists, installed_files.h, go aside into "<install>.old", deleted after the move), and
// leave the rest; an increment's files are moved over the old ones one by one. The unzip record
// (unzip_record.h) says at each point how an interrupted install is finished.
//
// All of this runs on the update worker; statuses, reports and warnings go through the run.
// Every folder that is emptied or deleted passes CheckFolderToClear first: a refused install
// folder fails the install before anything changes.
#pragma once

#include <string>
#include <vector>

#include "update/flow/update_info.h"
#include "update/install/install_run.h"

namespace GAMELAUNCHER {

// The full package (info.fullLocalPath) or else the sub-packages, into installDir; ver.ini gets
// the reply's versions (kept in the record first, so that a resume writes the same). Reports
// 80013 / 80014 and, on failure, status 11, the progress handler stopped and warning 104004; the
// record and the packages then stay for the next run.
bool InstallPackages(InstallRun& run, const UpdateInfo& info, const std::wstring& downloadDir,
                     const std::wstring& installDir);

// The sub-packages' files joined in list order (one is used as it is; several are merged into
// downloadDir + "tmpGamePackageData.zip") and installed; ver.ini gets the versions the record
// holds (InstallPackages puts them there). detail says what failed.
bool InstallSubPackages(InstallRun& run, const std::vector<PackageEntry>& packages, const std::wstring& downloadDir,
                        const std::wstring& installDir, std::string& detail);

// One increment laid over installDir; ver.ini then gets the reply's externalVersion and the
// increment's version. Reports 80013 / 80014; on failure status 11, the progress handler stopped
// and warning 104004.
bool InstallIncrement(InstallRun& run, const std::wstring& package, const std::wstring& downloadDir,
                      const std::wstring& installDir, const std::string& externalVersion, const std::string& version);

// Finishes what the record names, when its package is still there (or was already staged): status
// 9, the unzip (unless it had completed), the move into the install folder, then on success
// ver.ini gets the record's version and vercode (a record without a version keeps the version
// ver.ini had) and the configuration reloads them. Whatever the outcome, the download folder (or
// the package) is deleted and the record cleared. No report, no warning.
void ResumeInterruptedUnzip(InstallRun& run);

}  // namespace GAMELAUNCHER

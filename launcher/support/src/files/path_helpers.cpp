/*
 * Finds common folders and checks or creates paths through Win32 calls. The roaming app-data
 * folder and the program's own folder are computed once and kept.
 */
#include "support/files/path_helpers.h"

#include "internal/kept_folder.h"
#include "internal/path_separators.h"
#include "support/kept.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::wstring GetRoamingAppDataDir() {
  static Kept<std::wstring> kept;
  return kept.Get([] { return ShellFolderPath(CSIDL_APPDATA); }, KeepNonEmpty{});
}

std::wstring GetModuleDirCached() {
  static Kept<std::wstring> kept;
  return kept.Get([] {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    std::size_t separator = path.find_last_of(kPathSeparators);
    // The folder comes back without a trailing separator; with no separator at all, the whole
    // module path is returned.
    return separator == std::wstring::npos ? path : path.substr(0, separator);
  });
}

bool PathExists(const std::wstring& path) { return PathFileExistsW(path.c_str()) != FALSE; }

bool IsFixedDrive(const std::wstring& path) {
  // The drive is the text before the first separator, so "C:\games\x" is checked as "C:".
  std::wstring drive = path.substr(0, path.find_first_of(kPathSeparators));
  return GetDriveTypeW(drive.c_str()) == DRIVE_FIXED;
}

bool MakeDirectoryPath(const std::wstring& path) {
  if (PathFileExistsW(path.c_str())) return true;
  // A direct create is tried first. Only if it fails does the function climb to the parent and
  // retry, so "C:\a\b" with "C:\a" missing creates "C:\a" and then "C:\a\b".
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  std::size_t separator = path.find_last_of(kPathSeparators);
  // A path with no separator, or only a leading one, has no parent left to create.
  if (separator == std::wstring::npos || separator == 0) return false;
  if (!MakeDirectoryPath(path.substr(0, separator))) return false;
  return CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

}  // namespace GAMELAUNCHER

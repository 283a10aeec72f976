#include "support/files/path_helpers.h"

#include <mutex>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kSeparators[] = L"\\/";

}  // namespace

std::wstring GetRoamingAppDataDir() {
  static std::mutex mutex;
  static std::wstring folder;
  std::lock_guard<std::mutex> lock(mutex);
  if (folder.empty()) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) folder = path;
  }
  return folder;
}

std::wstring GetModuleDirCached() {
  static const std::wstring folder = [] {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    std::size_t separator = path.find_last_of(kSeparators);
    return separator == std::wstring::npos ? path : path.substr(0, separator);
  }();
  return folder;
}

bool PathExists(const std::wstring& path) { return PathFileExistsW(path.c_str()) != FALSE; }

bool IsFixedDrive(const std::wstring& path) {
  std::wstring drive = path.substr(0, path.find_first_of(kSeparators));
  return GetDriveTypeW(drive.c_str()) == DRIVE_FIXED;
}

bool MakeDirectoryPath(const std::wstring& path) {
  if (PathFileExistsW(path.c_str())) return true;
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  std::size_t separator = path.find_last_of(kSeparators);
  if (separator == std::wstring::npos || separator == 0) return false;
  if (!MakeDirectoryPath(path.substr(0, separator))) return false;
  return CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

}  // namespace GAMELAUNCHER

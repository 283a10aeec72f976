#include "support/folders/launcher_folders.h"

#include <cstdio>

#include "internal/data_folder_rules.h"
#include "internal/path_separators.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::wstring GetExeDirNoSlash() {
  const std::wstring path = GetExePath();
  const std::size_t separator = path.find_last_of(kPathSeparators);
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

void GetExeDirWithSlash(std::wstring& out) { out = GetExeDirNoSlash() + L"/"; }

std::wstring GetExeFileName() {
  const std::wstring path = GetExePath();
  if (path.empty()) return path;
  const std::wstring name = PathFindFileNameW(path.c_str());
  std::printf("Current executable name: %s\n", WideToUtf8(name).c_str());
  return name;
}

std::wstring GetInstallRootDir() {
  std::wstring root = GetExeDirNoSlash();
  const std::size_t separator = root.find_last_of(kPathSeparators);
  if (separator != std::wstring::npos) root.resize(separator + 1);
  return root;
}

std::wstring GetRootAccountDir(const std::wstring& account) {
  const std::wstring base = GetInstallRootDir() + L"account/";
  if (account.empty()) return base;
  if (DirectoryExists(base + account)) return base + account + L"/";
  const std::wstring folder = base + AccountFolderName(account);
  CreateDirectoryTree(folder);
  return folder + L"/";
}

std::wstring GetRootCacheDir() { return GetInstallRootDir() + L"cache/"; }

std::wstring GetRootGamebagDir() { return GetInstallRootDir() + L"gamebag/"; }

std::wstring GetRootPluginDir() { return GetInstallRootDir() + L"plugin/"; }

std::wstring GetRootNewsDir(const int& id) {
  std::wstring folder = GetInstallRootDir() + L"news/";
  if (id > 0) folder += std::to_wstring(id) + L"/";
  if (!DirectoryExists(folder)) CreateDirectoryTree(folder);
  return folder;
}

}  // namespace GAMELAUNCHER

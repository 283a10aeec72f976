#include "support/folders/special_folders.h"

#include "internal/kept_folder.h"
#include "support/files/directory_creation.h"
#include "support/files/path_text.h"
#include "support/kept.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const wchar_t* SubfolderOfUserData(Kept<std::wstring>& kept, const std::wstring& sub) {
  return KeptFolderText(kept, [&] {
    std::wstring base = GetUserDataDir();
    return base.empty() ? base : base + sub;  // no user data folder: nothing below it either
  });
}

}  // namespace

std::wstring GetTempDir() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetTempPathW(MAX_PATH, path);
  return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

std::wstring GetAppDataBaseDir() {
  std::wstring folder = ShellFolderPath(CSIDL_APPDATA);
  std::size_t slash = folder.find_last_of(L"\\/");
  if (slash != std::wstring::npos) folder.resize(slash);
  if (!IsFolder(folder)) CreateDirectoryRecursive(folder.c_str());
  return folder;
}

std::wstring GetCommonAppDataDir() {
  static Kept<std::wstring> kept;
  return kept.Get([] { return ShellFolderPath(CSIDL_COMMON_APPDATA); }, KeepNonEmpty{});
}

const wchar_t* GetUserDataDir() {
  static Kept<std::wstring> kept;
  return KeptFolderText(kept, [] {
    for (int folder : {CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_APPDATA}) {
      std::wstring path = ShellFolderPath(folder);
      if (!path.empty()) return EnsureTrailingBackslash(path);
    }
    return std::wstring();
  });
}

const wchar_t* GetUserDataSubdir(const std::wstring& sub) {
  static Kept<std::wstring> kept;
  return SubfolderOfUserData(kept, sub);
}

const wchar_t* GetUserDataSubdirOnce(const std::wstring& sub) {
  static Kept<std::wstring> kept;
  return SubfolderOfUserData(kept, sub);
}

}  // namespace GAMELAUNCHER

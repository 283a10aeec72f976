/*
 * Builds the launcher's folder paths from a per-user client folder and from roots kept under
 * [General] in its config.ini. GetConfiguredFolder reads a key and falls back to a drive picked by
 * free space when the stored path is unusable. It then writes the result back, creates the folder
 * and hides it. Install, app and BlueStacks paths hang off the "dl_path" root.
 */
#include "support/platform_data_folders.h"

#include <vector>

#include "kept_folder.h"
#include "support/base64.h"
#include "support/compare_no_case.h"
#include "support/directory_creation.h"
#include "support/file_existence.h"
#include "support/install_drive.h"
#include "support/special_folders.h"
#include "support/string_trim.h"
#include "support/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// 5 GiB expressed in KiB: 5 × 1024 × 1024.
constexpr std::uint64_t kFiveGiBInKiB = 0x500000;

std::wstring ClientDir() { return GetUserDataSubdir(L"DravonDesktop/"); }

std::wstring ConfiguredDownloadRoot() {
  std::uint64_t minimum = kFiveGiBInKiB;
  return GetConfiguredFolder(L"dl_path", &minimum);
}

// Drive letters name no case; the rest of a path does on this system's file systems.
void LowerDriveLetter(std::wstring& value) {
  // Example: "C:/Games" becomes "c:/Games"; only an upper-case letter followed by a colon changes.
  if (value.size() >= 2 && value[1] == L':' && value[0] >= L'A' && value[0] <= L'Z') value[0] += L'a' - L'A';
}

bool IsUsable(const std::wstring& value) {
  std::wstring lowered = value;
  ToLowerW(lowered);
  // Empty values, any value containing "g:" in any case, and paths that are not existing
  // directories count as unusable.
  return !value.empty() && lowered.find(L"g:") == std::wstring::npos && DirectoryExists(value);
}

void HideFolder(const std::wstring& folder) {
  DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN)) {
    SetFileAttributesW(folder.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
  }
}

}  // namespace

std::wstring GetConfiguredFolder(const std::wstring& key, std::uint64_t* minFreeKiB) {
  const std::wstring settings = ClientDir() + L"config.ini";
  wchar_t buffer[MAX_PATH] = {};
  GetPrivateProfileStringW(L"General", key.c_str(), L"", buffer, MAX_PATH, settings.c_str());
  std::wstring value = TrimW(buffer);
  LowerDriveLetter(value);
  if (!IsUsable(value)) {
    std::uint64_t ownMinimum = 0;
    // A caller's pointer receives the default when it held 0; a null pointer falls back to a
    // local.
    std::uint64_t& minimum = minFreeKiB ? *minFreeKiB : ownMinimum;
    if (minimum == 0) minimum = kFiveGiBInKiB;
    std::wstring drive;
    if (SelectInstallDrive(drive, minimum)) value = drive + L"Veltrove/";
  }
  // The key is written back even when unchanged, so the file holds the path this call returns.
  WritePrivateProfileStringW(L"General", key.c_str(), value.c_str(), settings.c_str());
  if (!DirectoryExists(value)) CreateDirectoryTree(value);
  HideFolder(value);
  return value;
}

std::wstring GetInstallDir() { return ConfiguredDownloadRoot() + L"install/"; }

std::wstring GetDownloadDir(const std::wstring& key, std::uint64_t* minFreeKiB) {
  return GetConfiguredFolder(key, minFreeKiB) + L"download/";
}

std::wstring GetAppDownloadDir() { return ConfiguredDownloadRoot() + L"download/" + L"app/"; }

std::wstring GetBlueStacksDir() { return ConfiguredDownloadRoot() + L"BlueStacks_dravon/"; }

std::wstring GetBlueStacksDir2() { return GetBlueStacksDir(); }

std::wstring GetPluginDir(const std::wstring& pluginId, const std::wstring& gameId) {
  const std::wstring plugin = GetInstallDir() + L"plugin/" + pluginId + L"/";
  // Only plugin "346" gets game-specific subfolders: one game keeps the plain folder when it has
  // an app subfolder, another uses "9999/" when present, and others append the game id.
  if (pluginId != L"346") return plugin;
  if (gameId == L"2625310001" && DirectoryExists(plugin + L"app/")) return plugin;
  if (gameId == L"2625410001" && DirectoryExists(plugin + L"9999/")) return plugin + L"9999/";
  return gameId.empty() ? plugin : plugin + gameId + L"/";
}

std::wstring GetPluginAppDir(const std::wstring& pluginId, const std::wstring& gameId) {
  if (pluginId == L"3000219") return L"/OX_SPIRAL/GameLauncher/";
  return GetPluginDir(pluginId, gameId) + L"app/";
}

std::wstring GetAccountDir(const std::wstring& accountId) {
  const std::wstring base = ClientDir() + L"account/";
  if (accountId.empty()) return base;
  // An existing folder named by the raw id wins; otherwise the id's UTF-8 bytes are Base64-encoded
  // into the folder name, and that folder is created.
  if (DirectoryExists(base + accountId)) return base + accountId + L"/";
  // Example sizing: a 10-byte UTF-8 id gives 12 + 0 + 16 = 28 chars for the buffer below.
  const std::string bytes = WideToUtf8(accountId);
  // Four characters per started group of three bytes, a line break per 72, "=" and the end.
  std::vector<char> name(bytes.size() / 3 * 4 + bytes.size() / 18 * 2 + 16, '\0');
  Base64().Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), name.data());
  const std::wstring folder = base + Utf8ToWide(name.data());
  CreateDirectoryTree(folder);
  return folder + L"/";
}

std::wstring GetClientGamebagDir() { return ClientDir() + L"gamebag/"; }

const wchar_t* GetGamebagDir() {
  static KeptFolder kept;
  // The lambda builds the path; an empty user data folder yields an empty path, not a bare suffix.
  return kept.Get([] {
    std::wstring base = GetUserDataDir();
    return base.empty() ? base : base + L"Veltrove/gamebag/";
  });
}

const wchar_t* GetRoamingClientDir() {
  static KeptFolder kept;
  return kept.Get([] {
    // Roaming, then all-users, then local application data: the first that resolves is used, and
    // none gives an empty path.
    for (int folder : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA}) {
      std::wstring path = ShellFolderPath(folder);
      if (!path.empty()) return path + L"/DravonDesktop/";
    }
    return std::wstring();
  });
}

}  // namespace GAMELAUNCHER

#include "support/folders/platform_data_folders.h"

#include "internal/data_folder_rules.h"
#include "internal/kept_folder.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/hidden_attribute.h"
#include "support/folders/install_drive.h"
#include "support/folders/special_folders.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

std::wstring ClientDir() { return GetUserDataSubdir(L"DravonDesktop/"); }

std::wstring ConfiguredDownloadRoot() {
  std::uint64_t minimum = kFiveGiBInKiB;
  return GetConfiguredFolder(L"dl_path", &minimum);
}

}  // namespace

std::wstring GetConfiguredFolder(const std::wstring& key, std::uint64_t* minFreeKiB) {
  const std::wstring settings = ClientDir() + L"config.ini";
  wchar_t buffer[MAX_PATH] = {};
  GetPrivateProfileStringW(L"General", key.c_str(), L"", buffer, MAX_PATH, settings.c_str());
  std::wstring value = NormalizedFolderSetting(buffer);
  if (!IsUsableFolderSetting(value)) {
    std::uint64_t ownMinimum = 0;
    std::uint64_t& minimum = minFreeKiB ? *minFreeKiB : ownMinimum;
    if (minimum == 0) minimum = kFiveGiBInKiB;
    std::wstring drive;
    if (SelectInstallDrive(drive, minimum)) value = drive + L"Veltrove/";
  }
  WritePrivateProfileStringW(L"General", key.c_str(), value.c_str(), settings.c_str());
  if (!DirectoryExists(value)) CreateDirectoryTree(value);
  SetHiddenAttribute(value.c_str());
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
  if (DirectoryExists(base + accountId)) return base + accountId + L"/";
  const std::wstring folder = base + AccountFolderName(accountId);
  CreateDirectoryTree(folder);
  return folder + L"/";
}

std::wstring GetClientGamebagDir() { return ClientDir() + L"gamebag/"; }

const wchar_t* GetGamebagDir() {
  static Kept<std::wstring> kept;
  return KeptFolderText(kept, [] {
    std::wstring base = GetUserDataDir();
    return base.empty() ? base : base + L"Veltrove/gamebag/";
  });
}

const wchar_t* GetRoamingClientDir() {
  static Kept<std::wstring> kept;
  return KeptFolderText(kept, [] {
    for (int folder : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA}) {
      std::wstring path = ShellFolderPath(folder);
      if (!path.empty()) return path + L"/DravonDesktop/";
    }
    return std::wstring();
  });
}

}  // namespace GAMELAUNCHER

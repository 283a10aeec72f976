#include "support/folders/launcher_configured_folder.h"

#include "internal/data_folder_rules.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/hidden_attribute.h"
#include "support/folders/exe_paths.h"
#include "support/folders/install_drive.h"
#include "support/system/registry_key.h"
#include "support/text/string_replace.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kSection[] = L"General";
constexpr wchar_t kDownloadKey[] = L"dl_path";

std::wstring SettingsFile() { return GetExeDir() + L"config.ini"; }

std::wstring ResolveDownloadRoot() {
  std::uint64_t minimum = kFiveGiBInKiB;
  return ResolveConfiguredFolder(kDownloadKey, minimum);
}

}  // namespace

std::wstring GetBlueStacksInstallDir() {
  RegistryKey key;
  std::wstring folder;
  if (!key.Open(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\BlueStacks_dravon", true, false) ||
      !key.GetString(L"InstallDir", folder)) {
    return std::wstring();
  }
  ReplaceAllW(folder, L"BlueStacks_dravon/ProgramFiles/", L"");
  ReplaceAllW(folder, L"BlueStacks_dravon\\ProgramFiles\\", L"");
  return folder;
}

std::wstring ResolveConfiguredFolder(const std::wstring& key, std::uint64_t& minFreeKiB) {
  const std::wstring settings = SettingsFile();
  std::wstring value = NormalizedFolderSetting(GetBlueStacksInstallDir());
  if (!IsUsableFolderSetting(value)) {
    wchar_t stored[MAX_PATH] = {};
    GetPrivateProfileStringW(kSection, key.c_str(), L"", stored, MAX_PATH, settings.c_str());
    value = NormalizedFolderSetting(stored);
    if (!IsUsableFolderSetting(value)) {
      if (minFreeKiB == 0) minFreeKiB = kFiveGiBInKiB;
      std::wstring drive;
      if (SelectInstallDrive(drive, minFreeKiB)) value = drive + L"Veltrove/";
    }
  }
  WritePrivateProfileStringW(kSection, key.c_str(), value.c_str(), settings.c_str());
  if (!DirectoryExists(value)) CreateDirectoryTree(value);
  SetHiddenAttribute(value.c_str());
  return value;
}

std::wstring GetConfiguredDownloadDir(const std::wstring& key, std::uint64_t& minFreeKiB) {
  return ResolveConfiguredFolder(key, minFreeKiB) + L"download/";
}

std::wstring GetConfiguredAppDir() { return ResolveDownloadRoot() + L"download/" + L"app/"; }

std::wstring GetConfiguredInstallDir() { return ResolveDownloadRoot() + L"install/"; }

std::wstring GetConfiguredEmulatorDir() { return ResolveDownloadRoot() + L"BlueStacks_dravon/"; }

}  // namespace GAMELAUNCHER

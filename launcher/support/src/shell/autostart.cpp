/*
 * Turns launch at logon on or off by writing auto_startup to config.ini beside the executable and
 * adding or deleting a value under the current user's Run key.
 */
#include "support/shell/autostart.h"

#include "support/folders/exe_paths.h"
#include "support/system/registry_key.h"
#include "support/system/registry_values.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

void WriteAutoStartSetting(const wchar_t* value) {
  WritePrivateProfileStringW(L"General", L"auto_startup", value, (GetExeDir() + L"config.ini").c_str());
}

}  // namespace

bool EnableAutoStart(const std::wstring& args, const std::wstring& valueName) {
  // The setting is written first, so it changes even when the registry step fails.
  WriteAutoStartSetting(L"1");
  HKEY key = nullptr;
  if (RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &key) != ERROR_SUCCESS) return false;
  // The quoted executable path, two spaces, then the arguments.
  std::wstring command = L"\"" + GetExePath() + L"\"  " + args;
  RegSetSzValue(key, valueName.c_str(), command.c_str());
  RegCloseKey(key);
  return true;
}

bool DisableAutoStart(const std::wstring& valueName) {
  WriteAutoStartSetting(L"0");
  RegistryKey key;
  return key.Open(HKEY_CURRENT_USER, kRunKey, false, false) && key.DeleteValue(valueName);
}

}  // namespace GAMELAUNCHER

/*
 * Records per game whether the launcher starts with Windows, as a value under the current user's
 * Run registry key. The value name is built from the game's sguid, and the sguid functions forward
 * to the value-name functions. Each of those opens the key itself and gives up quietly when the
 * key cannot be opened.
 */
#include "core/app/settings/auto_start_setting.h"

#include "support/folders/exe_paths.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

bool OpenRunKey(RegistryKey& key) { return key.Open(HKEY_CURRENT_USER, kRunKey, false, true); }

}  // namespace

std::wstring AutoStartValueName(const std::string& sguid) { return L"dvgame_" + Utf8ToWide(sguid); }

bool IsAutoStartEnabled(const std::string& sguid) { return IsAutoStartValueSet(AutoStartValueName(sguid)); }

void SetAutoStart(const std::string& sguid, bool enable) { SetAutoStartValue(AutoStartValueName(sguid), enable); }

bool IsAutoStartValueSet(const std::wstring& valueName) {
  RegistryKey key;
  if (!OpenRunKey(key)) return false;
  std::wstring value;
  // A value that cannot be read counts as off, and so does one that is present but empty.
  return key.GetString(valueName, value) && !value.empty();
}

void SetAutoStartValue(const std::wstring& valueName, bool enable) {
  RegistryKey key;
  if (!OpenRunKey(key)) return;
  if (enable) {
    // The quotes keep an executable path that contains spaces as a single command-line argument.
    key.SetString(valueName, L"\"" + GetExePath() + L"\"    /auto_start=1");
  } else {
    key.DeleteValue(valueName);
  }
}

}  // namespace GAMELAUNCHER

/*
 * Finds the desktop client through the registry: the machine's 32-bit view under HKLM first, then
 * the user's keys under HKCU. Under each root the uninstall key must hold an "InstallLocation"
 * value before the App Paths default value is read as the executable, and the result counts only
 * when that file exists.
 */
#include "channels/store/ms_store/desktop_client.h"

#include "channels/store/ms_store/ms_store_settings.h"
#include "support/files/file_existence.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPathChars = 260;

// The location's text is read and then dropped: only the value's presence counts.
bool HasInstallLocation(HKEY root, const wchar_t* uninstallKey) {
  RegistryKey key;
  std::wstring location;
  return key.Open(root, uninstallKey, true, false) && key.GetString(L"InstallLocation", location);
}

// The key's default value; false when it has none.
bool ReadDefaultValue(HKEY root, const wchar_t* subKey, std::wstring& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  wchar_t buffer[kPathChars] = {};
  // One character is held back so that the zero-filled buffer stays terminated even when the value
  // fills the rest; a longer value fails the query and the function returns false.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  DWORD type = 0;
  // Only REG_SZ counts; a REG_EXPAND_SZ value or any other type is rejected.
  const bool read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
  RegCloseKey(key);
  if (read) value = buffer;
  return read;
}

bool FindUnder(HKEY root, const wchar_t* uninstallKey, const wchar_t* appPathKey, std::wstring& path) {
  return HasInstallLocation(root, uninstallKey) && ReadDefaultValue(root, appPathKey, path);
}

}  // namespace

std::wstring FindDesktopClient() {
  std::wstring path;
  // The HKCU keys are tried only when the HKLM lookup yields no path, so path is empty on entry to
  // the second FindUnder.
  if (!FindUnder(HKEY_LOCAL_MACHINE, kDesktopClientUninstallKey64, kDesktopClientAppPathKey64, path)) {
    FindUnder(HKEY_CURRENT_USER, kDesktopClientUninstallKey, kDesktopClientAppPathKey, path);
  }
  return !path.empty() && FileExists(path) ? path : L"";
}

// A game id "123" gives L"/gameid=123".
std::wstring DesktopClientArgs(const std::string& gameId) { return L"/gameid=" + AnsiToWide(gameId); }

}  // namespace GAMELAUNCHER

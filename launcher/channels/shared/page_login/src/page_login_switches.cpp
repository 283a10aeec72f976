/*
 * Reads and writes the launcher's hardConfig.ini switches through the Windows profile calls; a
 * missing file is never created.
 */
#include "channels/shared/page_login/page_login_switches.h"

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

bool IsAutoLoginOn(const std::wstring& settingsFile) {
  if (GetFileAttributesW(settingsFile.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  wchar_t value[1024] = {};
  GetPrivateProfileStringW(L"LoginInfo", L"autoLogin", L"", value, 1024, settingsFile.c_str());
  // A missing file or key counts as on; only exactly "no" turns auto login off.
  return std::wstring(value) != L"no";
}

void SetAutoLogin(const std::wstring& settingsFile, bool on) {
  if (GetFileAttributesW(settingsFile.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  WritePrivateProfileStringW(L"LoginInfo", L"autoLogin", on ? L"yes" : L"no", settingsFile.c_str());
}

std::string RestartLoginSetting(const std::wstring& workDir) {
  const std::wstring file = workDir + L"hardConfig.ini";
  if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return "";
  wchar_t value[1024] = {};
  // Returns "" for a missing file or key; values over 1023 characters are cut.
  GetPrivateProfileStringW(L"GameInfo", L"restart_login", L"", value, 1024, file.c_str());
  return WideToUtf8(value);
}

}  // namespace GAMELAUNCHER

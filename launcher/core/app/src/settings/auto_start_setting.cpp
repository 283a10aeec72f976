#include "core/app/settings/auto_start_setting.h"

#include "support/shell/autostart.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The helper puts two blanks after the quoted path; two more make the four the value carries.
constexpr wchar_t kArgs[] = L"  /auto_start=1";

}  // namespace

std::wstring AutoStartValueName(const std::string& sguid) { return L"dvgame_" + Utf8ToWide(sguid); }

bool IsAutoStartEnabled(const std::string& sguid) {
  RegistryKey key;
  if (!key.Open(HKEY_CURRENT_USER, kRunKey, false, true)) return false;
  std::wstring value;
  return key.GetString(AutoStartValueName(sguid), value) && !value.empty();
}

void SetAutoStart(const std::string& sguid, bool enable) {
  if (enable) {
    EnableAutoStart(kArgs, AutoStartValueName(sguid));
  } else {
    DisableAutoStart(AutoStartValueName(sguid));
  }
}

}  // namespace GAMELAUNCHER

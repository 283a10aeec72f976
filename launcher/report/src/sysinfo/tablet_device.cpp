#include "report/sysinfo/tablet_device.h"

#include <cwchar>
#include <string>

#include "support/system/registry_key.h"

namespace GAMELAUNCHER {
namespace {

// The leading digits as the C library reads them; false when the value cannot be read as a text.
bool ReadNumber(RegistryKey& key, const wchar_t* name, long& number) {
  std::wstring text;
  if (!key.GetString(name, text)) return false;
  number = std::wcstol(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool IsTabletDevice() {
  RegistryKey key;
  if (!key.Open(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\Tablet PC", true, false)) return false;
  long isTablet = 0;
  long deviceKind = 0;
  bool read = ReadNumber(key, L"IsTabletPC", isTablet) && ReadNumber(key, L"DeviceKind", deviceKind);
  return read && isTablet != 0 && deviceKind != 0;
}

}  // namespace GAMELAUNCHER

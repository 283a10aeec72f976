/*
 * Classifies the running Windows by its NT major and minor version into a single OS flag. The
 * product type separates the server editions of 5.0 and 6.0.
 */
#include "support/system/os_version_flag.h"

#include "internal/os_version_query.h"
#include "support/system/native_architecture.h"
#include "support/system/os_flag_names.h"
#include "windows.h"

namespace GAMELAUNCHER {

int GetOsVersionFlag() {
  OSVERSIONINFOEXW extended{};
  bool isExtended = false;
  if (!QueryOsVersion(extended, isExtended)) return 0;
  // Non-NT platforms and failed queries give 0.
  if (extended.dwPlatformId != VER_PLATFORM_WIN32_NT) return 0;
  const bool server = isExtended && extended.wProductType == VER_NT_SERVER;
  if (extended.dwMajorVersion == 5) {
    switch (extended.dwMinorVersion) {
      case 2:
        return kOs2003;
      case 1:
        return kOsXP;
      case 0:
        return server ? kOs2000Server : kOs2000;
      default:
        return 0;
    }
  }
  if (extended.dwMajorVersion == 6) {
    if (extended.dwMinorVersion == 0) return server ? kOs2008 : kOsVista;
    if (extended.dwMinorVersion == 1) return kOsWin7;
    // Every 6.x minor above 1 gives kOsWin10, so kOsWin8 never comes from here. Major versions
    // above 6 give 0.
    return kOsWin10;
  }
  return 0;
}

std::wstring GetOsBitnessText() { return GetNativeBitsText(); }

std::wstring GetOsNameAndBitness() { return OsFlagsToNames(GetOsVersionFlag()) + L"_" + GetOsBitnessText(); }

}  // namespace GAMELAUNCHER

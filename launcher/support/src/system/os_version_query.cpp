/*
 * Fills info from GetVersionExW, first with the extended size and, if that fails, with the basic
 * size after clearing info again. extended tells whether the extended fields, such as the product
 * type, hold data.
 */
#include "internal/os_version_query.h"

namespace GAMELAUNCHER {

bool QueryOsVersion(OSVERSIONINFOEXW& info, bool& extended) {
  info = OSVERSIONINFOEXW{};
  info.dwOSVersionInfoSize = sizeof info;
  extended = GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)) != FALSE;
  if (extended) return true;
  info = OSVERSIONINFOEXW{};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)) != FALSE;
}

}  // namespace GAMELAUNCHER

/*
 * Reports elevation as running with effective user 0, unless DV_WIN32_ELEVATED is exactly "1" or
 * "0". Any other value of the variable is ignored.
 */
#include "internal/process/elevation.h"

#include <cstdlib>
#include <cstring>

namespace win32_impl {

bool IsElevated(uid_t effectiveUser) {
  if (const char* given = std::getenv("DV_WIN32_ELEVATED");
      given && (std::strcmp(given, "1") == 0 || std::strcmp(given, "0") == 0)) {
    return given[0] == '1';
  }
  return effectiveUser == 0;
}

}  // namespace win32_impl

/*
 * Fills OSVERSIONINFOW or OSVERSIONINFOEXW with a reported Windows version. The default is 10.0
 * build 19045, workstation. The DV_WIN32_OS_VERSION environment variable can replace it. The
 * variable is read again on every GetVersionExW call.
 */
#include "win32/os_version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win32/error.h"

namespace {

struct ReportedVersion {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  bool server = false;
};

ReportedVersion ReadReportedVersion() {
  ReportedVersion version;
  const char* text = std::getenv("DV_WIN32_OS_VERSION");
  unsigned major = 0, minor = 0, build = 0;
  int used = 0;
  // Accepts "major.minor.build", optionally followed by exactly ",server". For example,
  // "6.3.9600,server" reports 6.3 build 9600 as a server. Both "6.3" and "6.3.9600x" fall back to
  // the defaults.
  if (!text || std::sscanf(text, "%u.%u.%u%n", &major, &minor, &build, &used) != 3) return version;
  const char* rest = text + used;
  if (*rest != '\0' && std::strcmp(rest, ",server") != 0) return version;
  version.major = major;
  version.minor = minor;
  version.build = build;
  version.server = *rest != '\0';
  return version;
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW versionInformation) {
  if (!versionInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD size = versionInformation->dwOSVersionInfoSize;
  // Only the two known structure sizes are accepted. The size the caller gave is written back
  // after the structure is zeroed.
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  ReportedVersion version = ReadReportedVersion();
  std::memset(versionInformation, 0, size);
  versionInformation->dwOSVersionInfoSize = size;
  versionInformation->dwMajorVersion = version.major;
  versionInformation->dwMinorVersion = version.minor;
  versionInformation->dwBuildNumber = version.build;
  versionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // Only the extended structure has a product type field.
  if (size == sizeof(OSVERSIONINFOEXW)) {
    reinterpret_cast<LPOSVERSIONINFOEXW>(versionInformation)->wProductType =
        version.server ? VER_NT_SERVER : VER_NT_WORKSTATION;
  }
  return TRUE;
}

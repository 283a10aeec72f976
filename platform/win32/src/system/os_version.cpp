#include "win32/os_version.h"

#include <cstring>

#include "internal/system/reported_version.h"
#include "win32/error.h"

namespace {

// Fills either record family: the fields up to szCSDVersion share their layout, the extended
// fields follow the text, whose width is the only difference between W and A.
template <typename Basic, typename Extended>
BOOL FillVersion(Basic* record) {
  if (!record) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD size = record->dwOSVersionInfoSize;
  if (size != sizeof(Basic) && size != sizeof(Extended)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  win32_impl::ReportedVersion version = win32_impl::ReadReportedVersion();
  std::memset(record, 0, size);
  record->dwOSVersionInfoSize = size;
  record->dwMajorVersion = version.major;
  record->dwMinorVersion = version.minor;
  record->dwBuildNumber = version.build;
  record->dwPlatformId = VER_PLATFORM_WIN32_NT;
  if (size == sizeof(Extended)) {
    reinterpret_cast<Extended*>(record)->wProductType = version.server ? VER_NT_SERVER : VER_NT_WORKSTATION;
  }
  return TRUE;
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW versionInformation) {
  return FillVersion<OSVERSIONINFOW, OSVERSIONINFOEXW>(versionInformation);
}

BOOL GetVersionExA(LPOSVERSIONINFOA versionInformation) {
  return FillVersion<OSVERSIONINFOA, OSVERSIONINFOEXA>(versionInformation);
}

NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW versionInformation) {
  DWORD saved = GetLastError();
  BOOL filled = GetVersionExW(versionInformation);
  SetLastError(saved);
  return filled ? STATUS_SUCCESS : STATUS_INVALID_PARAMETER;
}

// The Windows version the stand-in reports (see win32/os_version.h), shared by the version query,
// RtlGetVersion and the version resource of the system libraries.
#pragma once

#include "win32/types.h"

namespace win32_impl {

struct ReportedVersion {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  bool server = false;
};

// DV_WIN32_OS_VERSION when it is well formed, else Windows 10 build 19045, a workstation.
ReportedVersion ReadReportedVersion();

}  // namespace win32_impl

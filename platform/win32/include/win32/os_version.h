// The Windows version the stand-in reports. It is Windows 10 (10.0.19045, a workstation) unless
// DV_WIN32_OS_VERSION says otherwise: "major.minor.build", optionally followed by ",server".
// GetVersionExW/A and RtlGetVersion report it alike (there is no compatibility manifest to lie
// to), and so does the version resource of the system libraries (win32/file_version.h).
#pragma once

#include "win32/types.h"

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
constexpr BYTE VER_NT_SERVER = 3;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using LPOSVERSIONINFOEXW = OSVERSIONINFOEXW*;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using LPOSVERSIONINFOEXA = OSVERSIONINFOEXA*;

using RTL_OSVERSIONINFOW = OSVERSIONINFOW;
using PRTL_OSVERSIONINFOW = RTL_OSVERSIONINFOW*;
using RTL_OSVERSIONINFOEXW = OSVERSIONINFOEXW;

using NTSTATUS = LONG;
constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);

// Fills the record whose size field names it (the basic or the extended one); another size fails
// with ERROR_INSUFFICIENT_BUFFER, a null record with ERROR_INVALID_PARAMETER.
BOOL GetVersionExW(LPOSVERSIONINFOW versionInformation);
BOOL GetVersionExA(LPOSVERSIONINFOA versionInformation);
// The same for the basic or extended record; STATUS_INVALID_PARAMETER instead of the last error.
// Programs look it up in "ntdll.dll" with GetProcAddress (win32/modules.h), as on Windows.
NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW versionInformation);

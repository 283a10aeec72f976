// Access tokens of processes: their privileges and elevation. Linux has no privilege list, so a
// token lists the privileges Windows gives a standard user (change notify enabled; shutdown,
// undock, working set and time zone disabled), or, for an elevated process, those of an elevated
// administrator. A process is elevated when its effective user is root; DV_WIN32_ELEVATED ("1" or
// "0") decides it instead for every token.
#pragma once

#include "win32/types.h"

constexpr DWORD TOKEN_QUERY = 0x0008;

constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x00000001;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};

struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};

struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];  // PrivilegeCount entries
};
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;

struct TOKEN_ELEVATION {
  DWORD TokenIsElevated;
};

enum TOKEN_INFORMATION_CLASS {
  TokenPrivileges = 3,
  TokenElevation = 20,
};

// process: GetCurrentProcess() or a process handle with PROCESS_QUERY_INFORMATION or the limited
// right. The token is a handle closed with CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// TokenPrivileges or TokenElevation (others: ERROR_NOT_SUPPORTED); needs TOKEN_QUERY. returnLength
// gets the bytes the answer takes; a smaller length fails with ERROR_INSUFFICIENT_BUFFER
// (TokenElevation: ERROR_BAD_LENGTH).
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information, DWORD length,
                         PDWORD returnLength);

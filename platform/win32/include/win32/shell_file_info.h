// What the shell shows for a file: its icon.
#pragma once

#include "win32/icons.h"
#include "win32/types.h"

constexpr UINT SHGFI_LARGEICON = 0x00000000;
constexpr UINT SHGFI_ICON = 0x00000100;

struct SHFILEINFOW {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};

// Only SHGFI_ICON (with SHGFI_LARGEICON, its default size) is served, for an existing file or
// folder: hIcon receives a new icon of the path, which the caller destroys (DestroyIcon); the
// other fields are left alone. Returns nonzero on success; 0 with the last error for a missing
// path (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND), or ERROR_INVALID_PARAMETER for other flags or
// a fileInfoSize other than sizeof(SHFILEINFOW). fileAttributes is not used.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD fileAttributes, SHFILEINFOW* fileInfo, UINT fileInfoSize, UINT flags);

// Folders: creating, removing and listing them.
#pragma once

#include "win32/files.h"
#include "win32/types.h"

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];  // always empty: there are no short names
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR pathName);

// Creates a folder with all missing folders above it. The path must be absolute
// (ERROR_BAD_PATHNAME otherwise). Returns ERROR_SUCCESS, ERROR_ALREADY_EXISTS when the folder
// (or a file of that name) is there already, or the error that stopped it; sets it as the last
// error too. The window is not used.
int SHCreateDirectoryExW(HWND window, LPCWSTR path, const SECURITY_ATTRIBUTES* security);
int SHCreateDirectoryExA(HWND window, LPCSTR path, const SECURITY_ATTRIBUTES* security);

// Lists the entries of a folder whose names match the last part of the pattern: '*' and '?' as
// Windows matches them ("*.*" matches every name, "*." the names without a dot, '?' also matches
// nothing before a dot or at the end), letters compared without ASCII case. Only the last part
// may hold wildcards (ERROR_INVALID_NAME). A folder lists "." and ".." first, except the root
// and the folders of drives, which have none; the other names follow in case-blind order.
// A pattern without wildcards finds that one entry; a drive root or a pattern that ends with a
// separator finds nothing. The entries are read when the search starts.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE findFile);

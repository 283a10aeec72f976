// Paths, the current folder and the temporary folder.
//
// Paths are native Linux paths. Every function that takes a path also takes it the Windows way:
// - '\' and '/' both separate names; paths given back use '/'.
// - A path that starts with a drive letter and a colon ("D:\Games\x", "d:/Games/x") maps through
//   the drive table (win32/drives.h) to the drive's folder followed by the rest ("/mnt/data/
//   Games/x" for "D:=/mnt/data"); the rest always counts from the drive's root. A letter the
//   table lacks gives ERROR_PATH_NOT_FOUND. No other path is translated.
// - "." and ".." are resolved by text before the file system sees the path, as Windows does;
//   ".." never climbs above "/" or above a drive's folder.
// - Names holding a character Windows forbids (control characters, < > : " | ? *) fail with
//   ERROR_INVALID_NAME; a null or empty path fails with ERROR_PATH_NOT_FOUND.
// - There are no UNC or "\\?\" paths, and no short (8.3) names.
//
// The functions that fill a caller's buffer return the length without the terminator when the
// text fits, and otherwise the size needed including the terminator, leaving the buffer alone.
#pragma once

#include "win32/types.h"

// The absolute native path: the current folder joined with a relative path, drive letters
// mapped, "." and ".." resolved. filePart, when not null, points at the last name in buffer
// (null when the path ends with a separator).
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// TMPDIR, else "/tmp", with a trailing '/'; the folder is not checked.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);

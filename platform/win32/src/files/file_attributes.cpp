/*
 * Implements the Win32 attribute query and set calls over native paths. Each call converts the
 * wide name with NativePath, reads a FileInfo built from the file's status and extended
 * attributes, and copies its fields into the Windows structures. Errors go through Fail and
 * FailWith, which set the last error and return false. Each entry point therefore yields FALSE or
 * INVALID_FILE_ATTRIBUTES on failure.
 */
#include <cerrno>

#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/files/native_path.h"
#include "win32/error.h"
#include "win32/files.h"

using namespace win32_impl;

namespace {

// A conversion failure returns false without setting an error here. A failed read maps errno,
// together with the native path, to a Win32 code.
bool ReadInfoOf(LPCWSTR fileName, FileInfo& info) {
  std::string path;
  if (!NativePath(fileName, path)) return false;
  if (!ReadFileInfo(path, info)) return FailWith(errno, path);
  return true;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR fileName) {
  FileInfo info;
  return ReadInfoOf(fileName, info) ? info.attributes : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation) {
  if (infoLevel != GetFileExInfoStandard || !fileInformation) return Fail(ERROR_INVALID_PARAMETER);
  FileInfo info;
  if (!ReadInfoOf(fileName, info)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation);
  data->dwFileAttributes = info.attributes;
  data->ftCreationTime = info.creation;
  data->ftLastAccessTime = info.lastAccess;
  data->ftLastWriteTime = info.lastWrite;
  // Splits the 64-bit size into halves; for example, 0x100000010 gives high 1 and low 0x10.
  data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes) {
  std::string path;
  if (!NativePath(fileName, path)) return FALSE;
  FileInfo info;
  // The read only confirms that the file exists, so a missing file fails before any attribute
  // changes.
  if (!ReadFileInfo(path, info)) return FailWith(errno, path);
  // Hidden first: when the file system cannot keep it, nothing changes.
  if (!SetHidden(path, fileAttributes & FILE_ATTRIBUTE_HIDDEN)) return FailWith(errno, path);
  if (!SetReadOnly(path, fileAttributes & FILE_ATTRIBUTE_READONLY)) return FailWith(errno, path);
  return TRUE;
}

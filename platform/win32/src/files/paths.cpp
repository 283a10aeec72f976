/*
 * Implements the Win32 current-folder, full-path and temp-path calls over POSIX. Input paths pass
 * through NativePath, the current folder comes from getcwd, and results go to the caller through
 * CopyOrRequiredSize.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/text/utf.h"
#include "internal/text/wide_buffer.h"
#include "win32/error.h"
#include "win32/paths.h"

using namespace win32_impl;

namespace {

bool CurrentFolder(std::string& folder) {
  std::string buffer(4096, '\0');
  // The 4096-character buffer bounds the folder; when getcwd fails, for example on a longer
  // folder, errno becomes the last error.
  if (!getcwd(buffer.data(), buffer.size())) return FailWith(errno, ".");
  // c_str() cuts the string at getcwd's terminator, dropping the unused zero fill.
  folder = buffer.c_str();
  return true;
}

}  // namespace

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string native;
  if (!NativePath(fileName, native)) return 0;
  // native is never empty, because NormalizeNative gives at least "."; a relative result is joined
  // onto the current folder and normalized again.
  if (native[0] != '/') {
    std::string folder;
    if (!CurrentFolder(folder)) return 0;
    native = NormalizeNative(folder + "/" + native);
  }
  std::wstring full = FromUtf8(native);
  DWORD result = CopyOrRequiredSize(full, buffer, bufferLength);
  // filePart is set only when the result is below bufferLength and the path does not end in '/'.
  // It points just past the last '/', which an absolute path always holds.
  if (filePart && result < bufferLength && full.back() != L'/') *filePart = buffer + full.find_last_of(L'/') + 1;
  return result;
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
  std::string folder;
  if (!CurrentFolder(folder)) return 0;
  return CopyOrRequiredSize(FromUtf8(folder), buffer, bufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
  std::string path;
  if (!NativePath(pathName, path)) return FALSE;
  // ENOTDIR becomes ERROR_DIRECTORY; any other errno is mapped against the native path.
  if (chdir(path.c_str()) != 0) return errno == ENOTDIR ? Fail(ERROR_DIRECTORY) : FailWith(errno, path);
  return TRUE;
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
  const char* variable = std::getenv("TMPDIR");
  std::string folder = variable && *variable ? variable : "/tmp";
  // The temp folder always ends with '/', whether it came from TMPDIR or is the "/tmp" default.
  if (folder.back() != '/') folder += '/';
  return CopyOrRequiredSize(FromUtf8(folder), buffer, bufferLength);
}

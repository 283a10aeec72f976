/*
 * Creates and removes folders named by Win32 paths turned into native ones, mapping errno to Win32
 * errors. The shell-style creator builds every missing folder along an absolute path and returns
 * its error code as well as setting the last error.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/text/utf.h"
#include "win32/directories.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

int Outcome(DWORD error) {
  SetLastError(error);
  return static_cast<int>(error);
}

bool IsAbsolute(const std::wstring& path) {
  bool separatorFirst = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
  // Absolute means a leading separator or a drive letter, colon and separator, as in "C:\x"; "C:x"
  // is relative.
  bool driveRoot = StartsWithDriveLetter(path) && path.size() >= 3 && (path[2] == L'\\' || path[2] == L'/');
  return separatorFirst || driveRoot;
}

}  // namespace

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string path;
  if (!NativePath(pathName, path)) return FALSE;
  if (mkdir(path.c_str(), 0777) == 0) return TRUE;
  return errno == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailWith(errno, path);
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
  std::string path;
  if (!NativePath(pathName, path)) return FALSE;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return FailWith(errno, path);
  // lstat, so a symbolic link to a folder is refused with ERROR_DIRECTORY rather than followed.
  if (!S_ISDIR(status.st_mode)) return Fail(ERROR_DIRECTORY);
  if (rmdir(path.c_str()) != 0) return FailWith(errno, path);
  return TRUE;
}

int SHCreateDirectoryExW(HWND, LPCWSTR path, const SECURITY_ATTRIBUTES*) {
  if (!path || !IsAbsolute(path)) return Outcome(ERROR_BAD_PATHNAME);
  std::string native;
  if (DWORD error = TranslatePath(path, native)) return Outcome(error);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  struct stat status {};
  if (stat(native.c_str(), &status) == 0) return Outcome(ERROR_ALREADY_EXISTS);
  // Each prefix ending before a slash, then the whole path, is created in turn: for "/a/b" that is
  // "/a", then "/a/b"; folders that already exist are passed over.
  for (size_t end = 1; end <= native.size(); ++end) {
    if (end < native.size() && native[end] != '/') continue;
    std::string folder = native.substr(0, end);
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return Outcome(ErrorFromErrno(errno, folder));
  }
  return Outcome(ERROR_SUCCESS);
}

int SHCreateDirectoryExA(HWND window, LPCSTR path, const SECURITY_ATTRIBUTES* security) {
  if (!path) return Outcome(ERROR_BAD_PATHNAME);
  return SHCreateDirectoryExW(window, FromUtf8(path).c_str(), security);
}

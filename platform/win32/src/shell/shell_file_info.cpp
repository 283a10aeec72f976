/*
 * Supports only a large-icon request from SHGetFileInfoW: it checks the flags and structure size,
 * confirms the path exists with stat, and stores a new icon handle, returning 1 on success or 0
 * with the last error set.
 */
#include "win32/shell_file_info.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/user/icon_object.h"
#include "win32/error.h"

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD, SHFILEINFOW* fileInfo, UINT fileInfoSize, UINT flags) {
  if (flags != (SHGFI_ICON | SHGFI_LARGEICON) || !fileInfo || fileInfoSize != sizeof(SHFILEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string native;
  if (!win32_impl::NativePath(path, native)) return 0;
  struct stat status {};
  if (stat(native.c_str(), &status) != 0) {
    win32_impl::FailWith(errno, native);
    return 0;
  }
  fileInfo->hIcon = win32_impl::AddIcon(path);
  return 1;
}

/*
 * Maps errno values to Win32 error codes and stores them as the last error. FailWith chains
 * ErrorFromErrno into Fail, so callers can return FailWith(errno, path) and yield false in one
 * step.
 */
#include "internal/files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "win32/error.h"

namespace win32_impl {
namespace {

// Trims trailing slashes, then checks whether the parent is an existing folder. For example,
// "a/b/" becomes "a/b" and checks "a", while a bare "b" checks ".".
bool FolderAboveExists(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD ErrorFromErrno(int error, const std::string& path) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      // A missing last component gives FILE_NOT_FOUND, and a missing folder above it gives
      // PATH_NOT_FOUND.
      return FolderAboveExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    // Any errno not listed above reports access denied.
    default:
      return ERROR_ACCESS_DENIED;
  }
}

bool FailWith(int error, const std::string& path) { return Fail(ErrorFromErrno(error, path)); }

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

}  // namespace win32_impl

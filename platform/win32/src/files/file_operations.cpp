/*
 * Implements path-based delete, move and copy with Windows refusal rules on POSIX calls. Each
 * entry point converts the wide names with NativePath and checks the source and any target with
 * lstat. It refuses folders, read-only files and anything DeletionRefused reports, and only then
 * acts. MoveFileExW renames when it can. Across devices with MOVEFILE_COPY_ALLOWED, it copies
 * through CopyFileNative and unlinks the source.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/files/file_copy.h"
#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/files/share_modes.h"
#include "internal/kernel/posix_io.h"
#include "win32/error.h"
#include "win32/files.h"

using namespace win32_impl;

namespace {

// Read-only applies only to regular files that lack the owner write bit.
bool IsReadOnlyFile(const struct stat& status) { return S_ISREG(status.st_mode) && !(status.st_mode & S_IWUSR); }

// Fsyncs the folder that holds path so the new entry reaches storage. Failures are ignored.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  UniqueFd handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle) fsync(handle.get());
}

// Why Windows would refuse to put something in place of an existing target; ERROR_SUCCESS when
// it would not.
DWORD ReplaceRefusal(const std::string& target, const struct stat& status, bool sourceIsFolder) {
  // Folders never replace or get replaced, and read-only targets are refused. A target that
  // DeletionRefused reports gives a sharing violation.
  if (sourceIsFolder || S_ISDIR(status.st_mode) || IsReadOnlyFile(status)) return ERROR_ACCESS_DENIED;
  if (DeletionRefused(target)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR fileName) {
  std::string path;
  if (!NativePath(fileName, path)) return FALSE;
  struct stat status {};
  // lstat examines a symbolic link itself, so deleting a link removes only the link.
  if (lstat(path.c_str(), &status) != 0) return FailWith(errno, path);
  if (S_ISDIR(status.st_mode) || IsReadOnlyFile(status)) return Fail(ERROR_ACCESS_DENIED);
  if (DeletionRefused(path)) return Fail(ERROR_SHARING_VIOLATION);
  if (unlink(path.c_str()) != 0) return FailWith(errno, path);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
  std::string from;
  std::string to;
  if (!NativePath(existingFileName, from)) return FALSE;
  if (!newFileName) return Fail(ERROR_INVALID_PARAMETER);
  if (!NativePath(newFileName, to)) return FALSE;
  bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  bool writeThrough = flags & MOVEFILE_WRITE_THROUGH;

  struct stat source {};
  if (lstat(from.c_str(), &source) != 0) return FailWith(errno, from);
  bool folder = S_ISDIR(source.st_mode);
  if (!folder && DeletionRefused(from)) return Fail(ERROR_SHARING_VIOLATION);
  struct stat target {};
  bool sameFile = false;
  if (lstat(to.c_str(), &target) == 0) {
    // The same device and inode means both names reach one file. That rename is allowed even
    // without replace.
    sameFile = target.st_dev == source.st_dev && target.st_ino == source.st_ino;
    if (!sameFile && !replace) return Fail(ERROR_ALREADY_EXISTS);
    if (!sameFile) {
      if (DWORD refusal = ReplaceRefusal(to, target, folder)) return Fail(refusal);
    }
  }

  // Without replace, RENAME_NOREPLACE makes the kernel refuse a target that appeared after the
  // check above.
  int result = replace || sameFile ? rename(from.c_str(), to.c_str())
                                   : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result != 0 && errno == EINVAL && !replace)
    result = rename(from.c_str(), to.c_str());  // no RENAME_NOREPLACE here
  if (result == 0) {
    if (writeThrough) SyncFolderOf(to);
    return TRUE;
  }
  // EEXIST here comes from RENAME_NOREPLACE finding a target.
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno != EXDEV) return FailWith(errno, to);
  // Only a cross-device move of a file may fall back to copying, and only with
  // MOVEFILE_COPY_ALLOWED.
  if (folder || !(flags & MOVEFILE_COPY_ALLOWED)) return Fail(ERROR_NOT_SAME_DEVICE);
  // Copies, then unlinks the source. failIfExists is the opposite of replace, and forMove keeps
  // the creation time.
  if (!CopyFileNative(from, to, !replace, true, writeThrough)) return FALSE;
  if (unlink(from.c_str()) != 0) return FailWith(errno, from);
  if (writeThrough) SyncFolderOf(to);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
  std::string from;
  std::string to;
  if (!NativePath(existingFileName, from) || !NativePath(newFileName, to)) return FALSE;
  // Plain copies keep no creation time, report no progress and use no write-through.
  return CopyFileNative(from, to, failIfExists, false, false);
}

BOOL CopyFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, LPPROGRESS_ROUTINE progressRoutine, LPVOID data,
                 LPBOOL cancel, DWORD copyFlags) {
  if ((copyFlags & ~COPY_FILE_FAIL_IF_EXISTS) != 0) return Fail(ERROR_INVALID_PARAMETER);
  std::string from;
  std::string to;
  if (!NativePath(existingFileName, from) || !NativePath(newFileName, to)) return FALSE;
  return CopyFileNative(from, to, (copyFlags & COPY_FILE_FAIL_IF_EXISTS) != 0, false, false,
                        CopyProgress{progressRoutine, data, cancel});
}

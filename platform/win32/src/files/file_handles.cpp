/*
 * Implements the handle-based Win32 file calls on POSIX descriptors. CreateFileW turns a wide name
 * into a native path and opens it as the creation disposition asks. It wraps the descriptor in a
 * FileObject added to the handle table, applies Windows refusals and share-mode claims, then
 * truncates and sets attributes. The other calls look the FileObject up by handle, check its read
 * or write right, and translate errno into the last error. All I/O is synchronous, and overlapped
 * calls are rejected.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/files/file_object.h"
#include "internal/files/native_path.h"
#include "internal/files/share_modes.h"
#include "internal/system/physical_drives.h"
#include "win32/error.h"
#include "win32/files.h"

using namespace win32_impl;

namespace {

// Result of OpenNative. The created flag decides whether CreateFileW skips the existing-file
// checks and truncation and applies new-file attributes.
struct Opened {
  UniqueFd fd;
  bool created = false;
  bool lockable = true;  // readable, so the descriptor can hold the share-mode locks
};

// One open as the disposition asks, without truncating (that waits for the share check).
int OpenOnce(const std::string& path, int flags, DWORD disposition, bool& created) {
  created = false;
  // Creating dispositions first try an exclusive create, so created is exact. On EEXIST,
  // CREATE_NEW fails, while CREATE_ALWAYS and OPEN_ALWAYS fall through to a plain open.
  if (disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) {
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST || disposition == CREATE_NEW) return fd;
  }
  return open(path.c_str(), flags);
}

bool OpenNative(const std::string& path, bool read, bool write, DWORD disposition, DWORD flags, Opened& opened) {
  // FILE_FLAG_WRITE_THROUGH becomes O_DSYNC, so each write completes to storage before it returns.
  int common = O_CLOEXEC | ((flags & FILE_FLAG_WRITE_THROUGH) ? O_DSYNC : 0);
  // The limit of 8 attempts stops a file that is repeatedly deleted elsewhere from looping
  // forever.
  for (int attempt = 0; attempt < 8; ++attempt) {
    opened.fd.reset(OpenOnce(path, (write ? O_RDWR : O_RDONLY) | common, disposition, opened.created));
    // When O_RDWR is refused for write-only access, the open is retried as O_WRONLY. That
    // descriptor is marked not lockable, so CreateFileW skips the share-mode claim.
    if (!opened.fd && errno == EACCES && write && !read) {
      opened.lockable = false;
      opened.fd.reset(OpenOnce(path, O_WRONLY | common, disposition, opened.created));
    }
    if (opened.fd) return true;
    // A file removed between the create and the open attempt: try again.
    bool removedMeanwhile = errno == ENOENT && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    if (!removedMeanwhile) break;
  }
  return FailWith(errno, path);
}

// Windows refuses these opens of an existing file whatever the file system allows.
DWORD RefusalOfExisting(const FileInfo& info, bool write, DWORD disposition, DWORD flags) {
  if (info.isDirectory()) return ERROR_ACCESS_DENIED;
  if (write && (info.attributes & FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
  // CREATE_ALWAYS over a hidden file is refused unless the caller also asks for the hidden
  // attribute.
  bool hiddenLost = (info.attributes & FILE_ATTRIBUTE_HIDDEN) && !(flags & FILE_ATTRIBUTE_HIDDEN);
  if (disposition == CREATE_ALWAYS && hiddenLost) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// Applied only to files this call created. Hidden becomes an extended attribute, and read-only
// clears every write bit while keeping the other bits.
void GiveNewFileAttributes(const std::string& path, int fd, DWORD flags) {
  if (flags & FILE_ATTRIBUTE_HIDDEN) SetHidden(path, true);
  struct stat status {};
  if ((flags & FILE_ATTRIBUTE_READONLY) && fstat(fd, &status) == 0) {
    fchmod(fd, status.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH));
  }
}

std::shared_ptr<FileObject> FileOf(HANDLE handle) { return FindHandleOf<FileObject>(handle); }

bool FailWithErrno() { return FailWith(errno, std::string()); }

// SetFileTime keeps a time unchanged when its pointer is null or its value is zero or all ones.
bool IsUnchanged(const FILETIME* time) {
  if (!time) return true;
  ULONGLONG value = FileTimeValue(*time);
  return value == 0 || value == ~0ULL;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  // Device names take a separate path and skip all the file logic below.
  if (IsDeviceName(fileName)) return OpenDevice(fileName, desiredAccess, creationDisposition);
  std::string path;
  if (!NativePath(fileName, path)) return INVALID_HANDLE_VALUE;
  bool read = desiredAccess & GENERIC_READ;
  bool write = desiredAccess & GENERIC_WRITE;
  // The valid dispositions form the contiguous range CREATE_NEW through TRUNCATE_EXISTING.
  // TRUNCATE_EXISTING without write access is invalid.
  bool validDisposition = creationDisposition >= CREATE_NEW && creationDisposition <= TRUNCATE_EXISTING;
  if (!validDisposition || (creationDisposition == TRUNCATE_EXISTING && !write)) {
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  Opened opened;
  if (!OpenNative(path, read, write, creationDisposition, flagsAndAttributes, opened)) return INVALID_HANDLE_VALUE;
  // From here the descriptor belongs to the FileObject, which any early return below releases.
  auto file = std::make_shared<FileObject>(std::move(opened.fd), read, write);

  FileInfo info;
  // Info is read from the descriptor, not the path, so it describes the file that was actually
  // opened.
  if (!ReadFileInfo(file->fd(), info)) {
    FailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  DWORD refusal =
      opened.created ? ERROR_SUCCESS : RefusalOfExisting(info, write, creationDisposition, flagsAndAttributes);
  // Share modes are claimed before truncation, so a conflicting open leaves the existing contents
  // untouched.
  if (refusal == ERROR_SUCCESS && opened.lockable) refusal = ClaimShareMode(file->fd(), read, write, shareMode);
  if (refusal != ERROR_SUCCESS) {
    Fail(refusal);
    return INVALID_HANDLE_VALUE;
  }
  bool truncate = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
  if (!opened.created && truncate && ftruncate(file->fd(), 0) != 0) {
    FailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  // Read-only is applied after the open, so the creating handle keeps its write access.
  if (opened.created) GiveNewFileAttributes(path, file->fd(), flagsAndAttributes);

  bool existedBefore = !opened.created && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  // On success, ERROR_ALREADY_EXISTS tells the caller that CREATE_ALWAYS or OPEN_ALWAYS found the
  // file already there. Otherwise the last error is cleared.
  SetLastError(existedBefore ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return AddHandle(std::move(file));
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  // Zeroing the count first means every early failure reports 0 bytes.
  if (bytesRead) *bytesRead = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && bytesToRead)) return Fail(ERROR_INVALID_PARAMETER);
  if (!file->canRead()) return Fail(ERROR_ACCESS_DENIED);
  auto* bytes = static_cast<char*>(buffer);
  DWORD done = 0;
  // Loops until the request is filled or read returns zero, so short reads are joined together. At
  // end of file the call returns TRUE with fewer bytes.
  while (done < bytesToRead) {
    ssize_t count = read(file->fd(), bytes + done, bytesToRead - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FailWithErrno();
    if (count == 0) break;
    done += static_cast<DWORD>(count);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && bytesToWrite)) return Fail(ERROR_INVALID_PARAMETER);
  if (!file->canWrite()) return Fail(ERROR_ACCESS_DENIED);
  const auto* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    ssize_t count = write(file->fd(), bytes + done, bytesToWrite - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // On a failed write, the bytes already written are still reported before FALSE is returned.
      if (bytesWritten) *bytesWritten = done;
      return FailWithErrno();
    }
    done += static_cast<DWORD>(count);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  off_t origin = 0;
  if (moveMethod == FILE_CURRENT) {
    origin = lseek(file->fd(), 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    origin = lseek(file->fd(), 0, SEEK_END);
  } else if (moveMethod != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (origin < 0) return FailWithErrno();
  // A target before byte 0 fails with ERROR_NEGATIVE_SEEK. For example, origin 10 with distance
  // -11 fails, while -10 lands at 0.
  if (distance.QuadPart < -origin) return Fail(ERROR_NEGATIVE_SEEK);
  off_t position = lseek(file->fd(), origin + distance.QuadPart, SEEK_SET);
  if (position < 0) return FailWithErrno();
  if (newPosition) newPosition->QuadPart = position;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distanceLow, PLONG distanceHigh, DWORD moveMethod) {
  LARGE_INTEGER distance{};
  // With a high part, the two halves form one signed 64-bit distance; high -1 and low -5 give -5.
  // Without a high part, the low part alone is sign-extended.
  distance.QuadPart = distanceHigh
                          ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                  static_cast<DWORD>(distanceLow))
                          : distanceLow;
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle, distance, &position, moveMethod)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(position.QuadPart >> 32);
  SetLastError(ERROR_SUCCESS);  // the low part alone may look like INVALID_SET_FILE_POINTER
  return static_cast<DWORD>(position.QuadPart & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canWrite()) return Fail(ERROR_ACCESS_DENIED);
  // The file now ends at the current position, so it may shrink or grow.
  off_t position = lseek(file->fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->fd(), position) != 0) return FailWithErrno();
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  struct stat status {};
  if (fstat(file->fd(), &status) != 0) return FailWithErrno();
  size->QuadPart = status.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
  SetLastError(ERROR_SUCCESS);  // the low part alone may look like INVALID_FILE_SIZE
  return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canWrite()) return Fail(ERROR_ACCESS_DENIED);
  if (fsync(file->fd()) != 0) return FailWithErrno();
  return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  FileInfo info;
  if (!ReadFileInfo(file->fd(), info)) return FailWithErrno();
  if (creation) *creation = info.creation;
  if (lastAccess) *lastAccess = info.lastAccess;
  if (lastWrite) *lastWrite = info.lastWrite;
  return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->canWrite()) return Fail(ERROR_ACCESS_DENIED);
  // Creation time has no native field, so it is stored in an extended attribute. Access and write
  // times go to futimens.
  if (!IsUnchanged(creation) && !StoreCreationTime(file->fd(), *creation)) return FailWithErrno();
  struct timespec times[2];
  times[0] = IsUnchanged(lastAccess) ? timespec{0, UTIME_OMIT} : ToTimespec(*lastAccess);
  times[1] = IsUnchanged(lastWrite) ? timespec{0, UTIME_OMIT} : ToTimespec(*lastWrite);
  if (futimens(file->fd(), times) != 0) return FailWithErrno();
  return TRUE;
}

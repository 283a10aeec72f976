// What Windows reports of a file (attributes, times, size), read from Linux, and the attributes
// kept on Linux terms (see win32/files.h).
#pragma once

#include <time.h>

#include <string>

#include "win32/types.h"

namespace win32_impl {

struct FileInfo {
  DWORD attributes = 0;
  FILETIME creation{};
  FILETIME lastAccess{};
  FILETIME lastWrite{};
  ULONGLONG size = 0;
  bool isDirectory() const;
};

ULONGLONG FileTimeValue(const FILETIME& time);
FILETIME FileTimeOf(ULONGLONG value);
FILETIME ToFileTime(const struct timespec& time);
struct timespec ToTimespec(const FILETIME& time);

// Follows symbolic links; false with errno set when the file cannot be examined.
bool ReadFileInfo(const std::string& path, FileInfo& info);
bool ReadFileInfo(int fd, FileInfo& info);

// False with errno set on failure. HIDDEN on a file system without user extended attributes
// fails with ENOTSUP; clearing it there succeeds.
bool SetHidden(const std::string& path, bool hidden);
bool SetReadOnly(const std::string& path, bool readOnly);
bool StoreCreationTime(int fd, const FILETIME& time);
// Copies HIDDEN, and the stored creation time when asked, from one open file to another (best
// effort).
void CopyKeptAttributes(int from, int to, bool withCreationTime);

}  // namespace win32_impl

/*
 * Builds FileInfo from statx plus two user extended attributes, one marking a file hidden and one
 * holding a stored creation time. Converts between POSIX times and FILETIME ticks of 100 ns
 * counted from 1601. Both forms of ReadFileInfo feed Fill. SetHidden, SetReadOnly,
 * StoreCreationTime and CopyKeptAttributes write the same state back, with read-only kept as the
 * owner write bit.
 */
#include "internal/files/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>

#include "win32/files.h"

namespace win32_impl {
namespace {

constexpr const char* kHiddenAttribute = "user.win32.hidden";
constexpr const char* kCreationAttribute = "user.win32.creation";
constexpr ULONGLONG kUnixEpoch = 116444736000000000ULL;  // 1970-01-01 in 100 ns since 1601

FILETIME FromStatx(const struct statx_timestamp& time) {
  struct timespec spec {};
  spec.tv_sec = time.tv_sec;
  spec.tv_nsec = time.tv_nsec;
  return ToFileTime(spec);
}

// The stored text must parse fully as a base-10 number. A missing, empty or partly numeric value
// returns false, so the caller falls back.
bool StoredCreationTime(ssize_t length, const char* text, FILETIME& time) {
  if (length <= 0) return false;
  std::string digits(text, static_cast<size_t>(length));
  char* end = nullptr;
  ULONGLONG value = std::strtoull(digits.c_str(), &end, 10);
  if (end != digits.c_str() + digits.size()) return false;
  time = FileTimeOf(value);
  return true;
}

void Fill(const struct statx& status, bool hidden, ssize_t creationLength, const char* creationText, FileInfo& info) {
  bool directory = S_ISDIR(status.stx_mode);
  info.attributes = directory ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!directory && !(status.stx_mode & S_IWUSR)) info.attributes |= FILE_ATTRIBUTE_READONLY;
  if (hidden) info.attributes |= FILE_ATTRIBUTE_HIDDEN;
  // NORMAL is reported only when no other attribute is set.
  if (info.attributes == 0) info.attributes = FILE_ATTRIBUTE_NORMAL;
  info.size = directory ? 0 : status.stx_size;
  info.lastAccess = FromStatx(status.stx_atime);
  info.lastWrite = FromStatx(status.stx_mtime);
  if (!StoredCreationTime(creationLength, creationText, info.creation)) {
    // Creation time prefers the stored attribute, then the statx birth time when the file system
    // reports one, then the last-write time.
    info.creation = (status.stx_mask & STATX_BTIME) ? FromStatx(status.stx_btime) : info.lastWrite;
  }
}

}  // namespace

bool FileInfo::isDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

ULONGLONG FileTimeValue(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(ULONGLONG value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

FILETIME ToFileTime(const struct timespec& time) {
  // For example, tv_sec 1 and tv_nsec 250 give 10,000,002 ticks before the epoch offset is added;
  // nanoseconds below 100 are dropped.
  long long ticks = static_cast<long long>(time.tv_sec) * 10000000LL + time.tv_nsec / 100;
  return FileTimeOf(static_cast<ULONGLONG>(ticks + static_cast<long long>(kUnixEpoch)));
}

struct timespec ToTimespec(const FILETIME& time) {
  long long ticks = static_cast<long long>(FileTimeValue(time) - kUnixEpoch);
  long long seconds = ticks / 10000000LL;
  long long rest = ticks % 10000000LL;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder, and
  // borrowing a second fixes it. For example, -15,000,000 ticks becomes -2 s plus 500,000,000 ns.
  if (rest < 0) {
    rest += 10000000LL;
    --seconds;
  }
  struct timespec spec {};
  spec.tv_sec = static_cast<time_t>(seconds);
  spec.tv_nsec = static_cast<long>(rest * 100);
  return spec;
}

bool ReadFileInfo(const std::string& path, FileInfo& info) {
  struct statx status {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return false;
  char creation[32];
  ssize_t creationLength = getxattr(path.c_str(), kCreationAttribute, creation, sizeof creation);
  // Hidden means only that the attribute exists; its value is never read.
  bool hidden = getxattr(path.c_str(), kHiddenAttribute, nullptr, 0) >= 0;
  Fill(status, hidden, creationLength, creation, info);
  return true;
}

bool ReadFileInfo(int fd, FileInfo& info) {
  struct statx status {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return false;
  char creation[32];
  ssize_t creationLength = fgetxattr(fd, kCreationAttribute, creation, sizeof creation);
  bool hidden = fgetxattr(fd, kHiddenAttribute, nullptr, 0) >= 0;
  Fill(status, hidden, creationLength, creation, info);
  return true;
}

bool SetHidden(const std::string& path, bool hidden) {
  if (hidden) return setxattr(path.c_str(), kHiddenAttribute, "1", 1, 0) == 0;
  if (removexattr(path.c_str(), kHiddenAttribute) == 0) return true;
  // Clearing hidden also succeeds when the attribute was absent or extended attributes are
  // unsupported.
  return errno == ENODATA || errno == ENOTSUP;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  mode_t mode = status.st_mode & 07777;
  // Setting read-only drops all three write bits, while clearing it restores only the owner write
  // bit. Folders are left as they are.
  mode_t wanted = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return wanted == mode || chmod(path.c_str(), wanted) == 0;
}

bool StoreCreationTime(int fd, const FILETIME& time) {
  // Stored as the decimal text of the 64-bit tick count, the form that StoredCreationTime parses
  // back.
  std::string text = std::to_string(FileTimeValue(time));
  return fsetxattr(fd, kCreationAttribute, text.data(), text.size(), 0) == 0;
}

void CopyKeptAttributes(int from, int to, bool withCreationTime) {
  for (const char* name : {kHiddenAttribute, kCreationAttribute}) {
    // Hidden is copied whenever present, but the creation time only when asked. Failures are
    // ignored.
    if (name == kCreationAttribute && !withCreationTime) continue;
    char value[32];
    ssize_t length = fgetxattr(from, name, value, sizeof value);
    if (length >= 0) fsetxattr(to, name, value, static_cast<size_t>(length), 0);
  }
}

}  // namespace win32_impl

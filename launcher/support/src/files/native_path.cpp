/*
 * Turns a Windows-style wide path into a full UTF-8 path and opens files through POSIX calls on
 * it. Read-only modes go through OpenRegularFileForReading and fdopen. Other modes use fopen and
 * refuse a folder once it is open. IsSymbolicLink examines the link itself with lstat, not its
 * target.
 */
#include "internal/native_path.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "posix/file_reading.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// "r" and "rb" count as read-only; "r+" does not.
bool IsReadOnlyMode(const char* mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

std::FILE* OpenForReading(const std::string& native, const char* mode) {
  posix::UniqueFd file = posix::OpenRegularFileForReading(native.c_str());
  std::FILE* stream = file ? fdopen(file.get(), mode) : nullptr;
  // Once the stream owns the descriptor, release stops UniqueFd from closing it; on failure
  // UniqueFd keeps ownership.
  if (stream) file.release();
  return stream;
}

}  // namespace

std::string NativePathOf(const std::wstring& path) {
  if (path.empty()) return std::string();
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  // When the buffer is too small, GetFullPathNameW returns the size it needs, so the buffer grows
  // and the call is retried once.
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  }
  // A zero length, or one still too large, yields an empty string, which callers treat as failure.
  if (length == 0 || length >= buffer.size()) return std::string();
  return WideToUtf8(std::wstring(buffer.data(), length));
}

std::FILE* OpenNativeFile(const std::wstring& path, const char* mode) {
  std::string native = NativePathOf(path);
  if (native.empty()) return nullptr;
  if (IsReadOnlyMode(mode)) return OpenForReading(native, mode);
  std::FILE* file = std::fopen(native.c_str(), mode);
  struct stat status {};
  // A path that cannot be examined, or one naming a folder, is closed and reported as not opened.
  if (file && (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  return file;
}

bool IsSymbolicLink(const std::wstring& path) {
  std::string native = NativePathOf(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();  // a trailing '/' would follow the link
  struct stat status {};
  return !native.empty() && lstat(native.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace GAMELAUNCHER

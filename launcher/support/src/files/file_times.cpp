/*
 * Reads file times: the raw creation time as a 64-bit FILETIME count, and the creation, write or
 * access time as local date text. The text functions share TimeTextOf, which picks the time field
 * through a member pointer. The exe functions apply them to the running program's path, and the
 * cached versions store the result in a static Kept.
 */
#include "support/files/file_times.h"

#include <cstdio>
#include <ctime>
#include <sstream>

#include "support/folders/exe_paths.h"
#include "support/kept.h"
#include "support/system/owned_handle.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The FILETIME count of 100 ns intervals at the Unix epoch, used to turn file times into Unix
// seconds.
constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ULL;

std::uint64_t ValueOf(const FILETIME& time) {
  // Joins the two 32-bit halves into one count.
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::wstring TimeText(const FILETIME& fileTime) {
  auto seconds = static_cast<std::time_t>(
      (static_cast<long long>(ValueOf(fileTime)) - static_cast<long long>(kUnixEpochFileTime)) / 10000000LL);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::wstring();
  std::wostringstream text;
  // The fields are not zero-padded, so a minute of 4 shows as "4", not "04".
  text << local.tm_year + 1900 << L'/' << local.tm_mon + 1 << L'/' << local.tm_mday << L' ' << local.tm_hour << L':'
       << local.tm_min << L':' << local.tm_sec;
  return text.str();
}

// which selects the FILETIME field to format; on failure out is cleared and false returned.
bool TimeTextOf(const std::wstring& path, FILETIME WIN32_FILE_ATTRIBUTE_DATA::*which, std::wstring& out) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    out.clear();
    return false;
  }
  out = TimeText(data.*which);
  return true;
}

}  // namespace

std::uint64_t GetFileCreationTime(const std::wstring& path) {
  // Another process holding the file open for writing makes this open fail; the failure is printed
  // and 0 returned, which GetNewestFileInDir then ranks as oldest.
  const OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    std::printf("Failed to open file %s\n", WideToUtf8(path).c_str());
    return 0;
  }
  FILETIME creation{};
  return GetFileTime(file.get(), &creation, nullptr, nullptr) ? ValueOf(creation) : 0;
}

bool GetFileAccessTimeText(const std::wstring& path, std::wstring& out) {
  return TimeTextOf(path, &WIN32_FILE_ATTRIBUTE_DATA::ftLastAccessTime, out);
}

bool GetFileModifiedTimeText(const std::wstring& path, std::wstring& out) {
  return TimeTextOf(path, &WIN32_FILE_ATTRIBUTE_DATA::ftLastWriteTime, out);
}

bool GetFileCreationTimeText(const std::wstring& path, std::wstring& out) {
  return TimeTextOf(path, &WIN32_FILE_ATTRIBUTE_DATA::ftCreationTime, out);
}

std::wstring GetExeCreationTimeText() {
  std::wstring text;
  GetFileCreationTimeText(GetExePath(), text);
  return text;
}

std::wstring GetExeModifiedTimeText() {
  std::wstring text;
  GetFileModifiedTimeText(GetExePath(), text);
  return text;
}

std::wstring GetExeCreationTimeTextCached() {
  static Kept<std::wstring> kept;
  return kept.Get(GetExeCreationTimeText, KeepNonEmpty{});
}

std::wstring GetExeModifiedTimeTextCached() {
  static Kept<std::wstring> kept;
  return kept.Get(GetExeModifiedTimeText, KeepNonEmpty{});
}

}  // namespace GAMELAUNCHER

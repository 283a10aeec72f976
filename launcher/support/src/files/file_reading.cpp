/*
 * Reads file contents and facts about files. It offers a bounded read into a caller buffer with
 * optional text-mode translation, a 64-bit size, an MD5 in hex, and free disk space.
 * FindTailOffset finds where the last N lines of an open file begin. It scans backward from the
 * end in 4 KB blocks and puts the file pointer back, so CopyFileTail can seek to the result.
 */
#include "support/files/file_reading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "internal/native_path.h"
#include "support/crypto/md5.h"
#include "support/files/file_existence.h"
#include "support/system/owned_handle.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Windows text-mode reading of bytes already read: CR LF becomes LF and 0x1A ends the text.
std::size_t TranslateTextMode(const std::vector<char>& raw, char* out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1A') break;
    // Only a CR directly before an LF is dropped; a lone CR is kept. For example "a\r\nb\x1Ac"
    // becomes "a\nb".
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out[written++] = raw[i];
  }
  return written;
}

}  // namespace

int ReadFileToBuffer(const std::wstring& path, char* buffer, const int& maxBytes, const std::wstring& mode) {
  if (!PathFileExistsW(path.c_str()) || maxBytes <= 0) return 0;
  std::FILE* file = OpenNativeFile(path, WideToUtf8(mode).c_str());
  if (!file) return 0;
  // A failed seek gives size -1, which makes n 0, so nothing is read.
  long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  std::fseek(file, 0, SEEK_SET);
  // n is min(maxBytes, size): a 40-byte file with maxBytes 100 gives 40.
  int n = size < 0 ? 0 : static_cast<int>(std::min<long>(maxBytes, size));
  std::vector<char> raw(static_cast<std::size_t>(n));
  raw.resize(std::fread(raw.data(), 1, raw.size(), file));
  std::fclose(file);
  // A mode containing 'b' copies the bytes as read; otherwise they are translated, and the text
  // may come out shorter than the raw bytes.
  if (mode.find(L'b') != std::wstring::npos) {
    std::copy(raw.begin(), raw.end(), buffer);
  } else {
    TranslateTextMode(raw, buffer);
  }
  return n;
}

std::int64_t GetFileSize64(const std::wstring& path) {
  if (path.empty()) return 0;
  const OwnedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size{};
  // A missing file, an empty path and a failed query all give 0, the same as an empty file.
  return file && GetFileSizeEx(file.get(), &size) ? size.QuadPart : 0;
}

std::string Md5FileHex(const std::wstring& path) {
  std::string native = NativePathOf(path);
  unsigned char digest[16];
  // NativePathOf gives an empty string for an empty path or one whose full form cannot be built.
  if (!PathIsFile(path.c_str()) || native.empty() || !Md5FileW(Utf8ToWide(native).c_str(), digest)) {
    return std::string();
  }
  char hex[33];
  // 16 digest bytes become 32 hex characters plus the terminator, hence 33.
  Md5DigestToHex(digest, hex);
  return hex;
}

std::uint64_t GetDiskFreeBytes(const std::wstring& path) {
  ULARGE_INTEGER available{};
  // Reports the bytes available to the calling user on the volume holding path; 0 on failure.
  return GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr) ? available.QuadPart : 0;
}

std::uint32_t FindTailOffset(HANDLE* file, const std::uint32_t& lineCount) {
  DWORD size = GetFileSize(*file, nullptr);
  // INVALID_SET_FILE_POINTER can also be a real low position, so only a changed error code marks
  // failure.
  SetLastError(ERROR_SUCCESS);
  DWORD position = SetFilePointer(*file, 0, nullptr, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return 0;
  DWORD remaining = size;
  std::uint32_t found = 0;
  std::uint32_t offset = 0;
  // One byte more than any read and zeroed each pass, so the block always ends in '\0' and strrchr
  // stays within the bytes read.
  char block[4097];
  while (found < lineCount) {
    std::memset(block, 0, sizeof block);
    // Blocks are read backward from the end: a 10000-byte file is read at 5904, then 1808, then 0.
    DWORD n = std::min<DWORD>(remaining, 4096);
    remaining -= n;
    SetFilePointer(*file, static_cast<LONG>(remaining), nullptr, FILE_BEGIN);
    DWORD got = 0;
    if (!ReadFile(*file, block, n, &got, nullptr) || got == 0) break;
    while (found < lineCount) {
      char* lineFeed = std::strrchr(block, '\n');
      if (!lineFeed) break;
      *lineFeed = '\0';
      if (++found == lineCount) offset = remaining + static_cast<std::uint32_t>(lineFeed - block);
    }
  }
  // The caller's file pointer is restored whatever happened.
  SetFilePointer(*file, static_cast<LONG>(position), nullptr, FILE_BEGIN);
  // Fewer line feeds than lineCount gives 0, the start of the file.
  return found == lineCount ? offset : 0;
}

}  // namespace GAMELAUNCHER

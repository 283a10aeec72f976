/*
 * Copies the end of a file into a destination file that is created or replaced. The copy starts at
 * the offset FindTailOffset gives for the wanted number of lines. FindTailOffset puts the read
 * handle's file pointer back where it was, so the seek here is what sets the start.
 */
#include "support/files/file_tail_copy.h"

#include <algorithm>

#include "support/files/file_reading.h"
#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kCopyBlock = 4096;

}  // namespace

bool CopyFileTail(const std::wstring& source, const std::wstring& destination, const std::uint32_t& lineCount) {
  const OwnedHandle in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in) return false;
  HANDLE reading = in.get();
  LARGE_INTEGER start{};
  // The offset is 0 when the file has fewer line feeds than lineCount, so the whole file is
  // copied.
  start.QuadPart = FindTailOffset(&reading, lineCount);
  if (!SetFilePointerEx(reading, start, nullptr, FILE_BEGIN)) return false;
  const OwnedHandle out(CreateFileW(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // The copy stops at the size read here, even if the source keeps growing.
  GetFileSizeEx(reading, &size);
  std::int64_t position = start.QuadPart;
  char buffer[kCopyBlock];
  for (;;) {
    // want is min(size - position, 4096). From 1000 in a 9000-byte file that gives 4096, 3904,
    // then 0, which ends the loop.
    const auto want = static_cast<DWORD>(std::min<std::int64_t>(size.QuadPart - position, kCopyBlock));
    DWORD read = 0;
    if (want == 0 || !ReadFile(reading, buffer, want, &read, nullptr) || read == 0) break;
    DWORD written = 0;
    if (!WriteFile(out.get(), buffer, read, &written, nullptr) || written == 0) break;
    position += read;
  }
  return true;
}

}  // namespace GAMELAUNCHER

#include "support/files/file_tail_copy.h"

#include <algorithm>

#include "support/files/file_reading.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kBlock = 4096;

}  // namespace

bool CopyFileTail(const std::wstring& source, const std::wstring& destination, const std::uint32_t& lineCount) {
  HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER start{};
  start.QuadPart = FindTailOffset(&in, lineCount);
  if (!SetFilePointerEx(in, start, nullptr, FILE_BEGIN)) {
    CloseHandle(in);
    return false;
  }
  HANDLE out = CreateFileW(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size{};
  GetFileSizeEx(in, &size);
  std::int64_t position = start.QuadPart;
  char buffer[kBlock];
  for (;;) {
    const auto want = static_cast<DWORD>(std::min<std::int64_t>(size.QuadPart - position, kBlock));
    DWORD read = 0;
    if (want == 0 || !ReadFile(in, buffer, want, &read, nullptr) || read == 0) break;
    DWORD written = 0;
    if (!WriteFile(out, buffer, read, &written, nullptr) || written == 0) break;
    position += read;
  }
  CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  return true;
}

}  // namespace GAMELAUNCHER

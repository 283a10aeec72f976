#include "report/sysinfo/free_disk_space.h"

#include <cwctype>
#include <string>

#include "support/files/file_reading.h"
#include "support/text/format.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kRootStep = 4;                            // "C:/" and its terminator
constexpr DWORD kListCharacters = 20 * kRootStep;         // 20 roots
constexpr DWORD kBufferCharacters = kListCharacters + 1;  // and the list's terminator

}  // namespace

std::uint64_t GetFreeDiskMb() {
  // With more than 20 drives the list does not fit, the buffer stays zeroed and no drive counts.
  wchar_t roots[kBufferCharacters] = {};
  GetLogicalDriveStringsW(kBufferCharacters, roots);
  std::uint64_t freeKb = 0;
  for (DWORD at = 0; at < kListCharacters && roots[at] != L'\0'; at += kRootStep) {
    std::wstring root = FormatW(L"%c:/", roots[at]);
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
    root[0] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(root[0])));
    freeKb += GetDiskFreeBytes(root) >> 10;
  }
  return freeKb >> 10;
}

}  // namespace GAMELAUNCHER

/*
 * Reports the Windows system directory as /usr/lib mapped onto a drive letter, and copies it with
 * the required-size rules of CopyOrRequiredSize.
 */
#include "win32/system_directory.h"

#include <string>

#include "internal/files/drive_table.h"
#include "internal/text/utf.h"
#include "internal/text/wide_buffer.h"
#include "win32/error.h"

namespace {

constexpr const char* kSystemLibraries = "/usr/lib";

std::wstring SystemDirectory() {
  auto drive = win32_impl::DriveOfNativePath(kSystemLibraries);
  // With no drive covering the path, the native path is reported unchanged.
  if (!drive) return win32_impl::FromUtf8(kSystemLibraries);
  // A drive rooted at "/" keeps the whole path after the letter; otherwise the drive's folder
  // prefix is cut off.
  std::string inside = std::string(kSystemLibraries).substr(drive->folder == "/" ? 0 : drive->folder.size());
  return std::wstring{drive->letter, L':'} + win32_impl::FromUtf8(inside);
}

}  // namespace

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  if (!buffer && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return win32_impl::CopyOrRequiredSize(SystemDirectory(), buffer, size);
}

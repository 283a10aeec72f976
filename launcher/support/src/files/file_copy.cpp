/*
 * Copies a file's bytes to a destination in 4 KB blocks, creating the destination's folder first
 * when it is missing.
 */
#include "support/files/file_copy.h"

#include <algorithm>

#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {

bool CopyFileContents(const std::wstring& source, const std::wstring& destination) {
  std::wstring folder = GetParentDirectory(destination);
  // GetParentDirectory keeps the trailing '/', so "C:/a/b.txt" gives "C:/a/".
  if (!DirectoryExists(folder)) CreateDirectoryTree(folder);
  const OwnedHandle in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
  if (!in) return false;
  // The size is taken once, so the reads stop at that length even if the source grows meanwhile.
  DWORD size = GetFileSize(in.get(), nullptr);
  if (SetFilePointer(in.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  const OwnedHandle out(CreateFileW(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CREATE_ALWAYS, 0, nullptr));
  char block[4096];
  while (true) {
    DWORD position = SetFilePointer(in.get(), 0, nullptr, FILE_CURRENT);
    DWORD read = 0;
    // Each read asks for min(size - position, 4096). For a 5000-byte file that is 4096, then 904,
    // then 0, and a zero-byte read ends the loop.
    if (!ReadFile(in.get(), block, std::min<DWORD>(size - position, sizeof block), &read, nullptr) || read == 0) break;
    DWORD written = 0;
    if (!WriteFile(out.get(), block, read, &written, nullptr) || written == 0) break;
  }
  return true;
}

}  // namespace GAMELAUNCHER

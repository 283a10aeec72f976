#include "internal/kept_folder.h"

#include "support/files/directory_creation.h"
#include "windows.h"

namespace GAMELAUNCHER {

const wchar_t* KeptFolderText(Kept<std::wstring>& kept, const std::function<std::wstring()>& compute) {
  const std::wstring* folder = kept.GetKept(
      [&] {
        std::wstring found = compute();
        DWORD attributes = found.empty() ? 0 : GetFileAttributesW(found.c_str());
        if (!found.empty() && (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))) {
          CreateDirectoryRecursive(found.c_str());
        }
        return found;
      },
      KeepNonEmpty{});
  return folder ? folder->c_str() : L"";
}

std::wstring ShellFolderPath(int folder) {
  wchar_t path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

}  // namespace GAMELAUNCHER

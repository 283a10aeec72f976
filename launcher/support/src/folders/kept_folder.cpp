#include "internal/kept_folder.h"

#include "support/files/directory_creation.h"
#include "windows.h"

namespace GAMELAUNCHER {

const wchar_t* KeptFolder::Get(const std::function<std::wstring()>& compute) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (text_.empty()) {
    std::wstring found = compute();
    if (found.empty()) return L"";
    text_ = found;
    DWORD attributes = GetFileAttributesW(text_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      CreateDirectoryRecursive(text_.c_str());
    }
  }
  return text_.c_str();
}

std::wstring ShellFolderPath(int folder) {
  wchar_t path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

}  // namespace GAMELAUNCHER

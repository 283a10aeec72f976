#include "native_path.h"

#include <vector>

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::filesystem::path NativePath(const std::wstring& path) {
  if (path.empty()) return {};
  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (length >= buffer.size()) {
    buffer.assign(length, L'\0');
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  }
  if (length == 0 || length >= buffer.size()) return {};
  std::wstring text(buffer.data(), length);
  while (text.size() > 1 && text.back() == L'/') text.pop_back();
  return std::filesystem::path(WideToUtf8(text));
}

std::wstring NativeFolderText(const std::filesystem::path& folder) {
  std::wstring text = Utf8ToWide(folder.string());
  if (text.empty() || text.back() != L'/') text += L'/';
  return text;
}

}  // namespace GAMELAUNCHER

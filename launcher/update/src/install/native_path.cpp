/*
 * Converts launcher path text to std::filesystem paths through NativePathOf, and a folder back to
 * text ending in '/'.
 */
#include "native_path.h"

#include "support/files/native_path.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

std::filesystem::path NativePath(const std::wstring& path) {
  // Trailing slashes are stripped but a lone "/" is kept, so "/games/" becomes "/games".
  std::string native = NativePathOf(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return std::filesystem::path(native);
}

std::wstring NativeFolderText(const std::filesystem::path& folder) {
  std::wstring text = Utf8ToWide(folder.string());
  // A '/' is added only when absent.
  if (text.empty() || text.back() != L'/') text += L'/';
  return text;
}

}  // namespace GAMELAUNCHER

/*
 * Turns folder paths into absolute paths and classifies two folders as the same, nested either
 * way, separate or unresolvable. NativeFolder makes a path absolute and drops trailing slashes.
 * ResolveFolder also resolves links and dot parts as far as the path exists. RelateFolders
 * compares the resolved paths.
 */
#include "core/app/migration/folder_relation.h"

#include <system_error>
#include <vector>

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace fs = std::filesystem;

namespace {

// Compares text: outer plus a trailing '/' must be a strict prefix. For example, "C:/a/b/c" is
// inside "C:/a/b", but "C:/a/bc" is not.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  const std::string innerText = inner.string();
  std::string outerText = outer.string();
  if (outerText.empty() || outerText.back() != '/') outerText += '/';
  return innerText.size() > outerText.size() && innerText.compare(0, outerText.size(), outerText) == 0;
}

}  // namespace

fs::path NativeFolder(const std::wstring& folder) {
  std::vector<WCHAR> buffer(MAX_PATH);
  DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  // A buffer that is too small makes GetFullPathNameW return the size needed, terminator included,
  // so a single resize and retry follows.
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  }
  // Zero means failure. A second result that is still too large also gives an empty path, which
  // callers treat as unresolvable.
  if (length == 0 || length >= buffer.size()) return {};
  std::string native = WideToUtf8(std::wstring(buffer.data(), length));
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return fs::path(native);
}

fs::path ResolveFolder(const std::wstring& folder) {
  const fs::path native = NativeFolder(folder);
  if (native.empty()) return {};
  std::error_code error;
  // weakly_canonical accepts a target folder that does not exist yet.
  fs::path resolved = fs::weakly_canonical(native, error);
  if (error) return {};
  std::string text = resolved.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

FolderRelation RelateFolders(const std::wstring& source, const std::wstring& target) {
  const fs::path from = ResolveFolder(source);
  const fs::path to = ResolveFolder(target);
  if (from.empty() || to.empty()) return FolderRelation::kUnresolvable;
  if (from == to) return FolderRelation::kSame;
  // Both directions are checked, and each kind of nesting gets its own answer.
  if (IsInside(to, from)) return FolderRelation::kTargetInsideSource;
  if (IsInside(from, to)) return FolderRelation::kSourceInsideTarget;
  return FolderRelation::kSeparate;
}

}  // namespace GAMELAUNCHER

/*
 * Creates a folder together with any missing parents, in two ways. CreateDirectoryRecursive climbs
 * to the first existing ancestor and creates each level on the way back down. CreateDirectoryTree
 * tries to create every prefix of the path that ends at a separator.
 */
#include "support/files/directory_creation.h"

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

int CreateDirectoryRecursive(const wchar_t* path) {
  if (!path || !*path) return 0;
  std::wstring folder = path;
  // A trailing separator is dropped, so "C:\a\" and "C:\a" name the same folder; a lone "/" is
  // kept as the root.
  if (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  DWORD attributes = GetFileAttributesW(folder.c_str());
  // An existing path gives 1 only when it is a folder; a file of that name gives 0 and nothing is
  // created.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  std::size_t slash = folder.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return 1;
  // The parent of a folder right below the root is the root itself.
  std::wstring parent = slash == 0 ? folder.substr(0, 1) : folder.substr(0, slash);
  // The parent must exist before CreateDirectoryW can make the child, so failure anywhere above
  // stops the chain.
  if (!CreateDirectoryRecursive(parent.c_str())) return 0;
  return CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
}

bool CreateDirectoryTree(const std::wstring& path) {
  if (path.empty()) return false;
  std::wstring text = path;
  if (!IsSeparator(text.back())) text += L'/';
  bool created = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For "a/b" the text becomes "a/b/", and "a" then "a/b" are tried in turn; existing prefixes
    // simply fail. The flag holds only the outcome of the last call.
    if (IsSeparator(text[i])) created = CreateDirectoryW(text.substr(0, i).c_str(), nullptr) != FALSE;
  }
  return created;
}

}  // namespace GAMELAUNCHER

/*
 * Deletes a folder tree in passes. First every file found recursively is deleted, then the
 * subfolders are removed deepest first, and finally the folder itself. A folder that is a symbolic
 * link is walked by neither pass.
 */
#include "support/files/directory_removal.h"

#include <vector>

#include "internal/native_path.h"
#include "support/files/directory_listing.h"
#include "windows.h"

namespace GAMELAUNCHER {

bool RemoveDirectoryTree(const std::wstring& folder, const bool& recursive) {
  if (recursive) {
    DeleteFilesInTree(folder);
    RemoveSubdirectories(folder);
  }
  // RemoveDirectoryW removes only an empty folder, so with recursive false a non-empty folder
  // stays and false is returned.
  return RemoveDirectoryW(folder.c_str()) != FALSE;
}

bool RemoveDirectoryAll(const std::wstring& folder) { return RemoveDirectoryTree(folder, true); }

bool DeleteFilesInTree(const std::wstring& folder) {
  std::vector<std::wstring> files;
  // A link, or a tree with no files, gives false; otherwise the flag reflects only the last
  // deletion.
  if (IsSymbolicLink(folder) || !ListFilesRecursive(folder, &files, L"*", L"*.*")) return false;
  bool deleted = false;
  for (const std::wstring& file : files) deleted = DeleteFileW(file.c_str()) != FALSE;
  return deleted;
}

bool RemoveSubdirectories(const std::wstring& folder) {
  std::vector<std::wstring> folders;
  // No subfolders, or a link, counts as success here, unlike in DeleteFilesInTree.
  if (IsSymbolicLink(folder) || !ListSubdirectoriesRecursive(folder, &folders, L"*")) return true;
  bool removed = false;
  // Reversing the breadth-first list removes children before their parents.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) removed = RemoveDirectoryW(it->c_str()) != FALSE;
  return removed;
}

}  // namespace GAMELAUNCHER

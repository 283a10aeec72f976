// Folder listings. Entries are given as folder + "/" + name. A symbolic link is listed as a file
// whatever it points to, and walks never go through one: a tree's listing stays inside the tree.
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

// Clears out, then adds every entry matching folder/pattern that is not a folder; true when out
// is not empty.
bool ListFilesInDir(const std::wstring& folder, std::vector<std::wstring>* out, const std::wstring& pattern);
// Adds (without clearing out) every matching folder other than "." and "..", separators
// normalised; true when out is not empty.
bool ListSubdirectories(const std::wstring& folder, std::vector<std::wstring>* out, const std::wstring& pattern);
// Adds every folder below root whose name matches the pattern, level by level (children of the
// root first). A folder that cannot be searched ends the whole walk. Texts are joined as they
// stand, so a root with a trailing separator gives doubled ones. True when out is not empty.
bool ListSubdirectoriesRecursive(const std::wstring& root, std::vector<std::wstring>* out, const std::wstring& pattern);
// Clears out, then adds ListFilesInDir (filePattern) of every folder that
// ListSubdirectoriesRecursive (folderPattern) gives, then of root itself; true when out is not
// empty.
bool ListFilesRecursive(const std::wstring& root, std::vector<std::wstring>* out, const std::wstring& folderPattern,
                        const std::wstring& filePattern);
// The names of the folder's subfolders, in ascending code-unit order.
std::vector<std::wstring> ListSubdirectoryNames(const std::wstring& folder);
// The name of the file of the folder created last (UTF-8). Files whose creation time cannot be
// read (such as one held open for writing) count as oldest. "" with a line on the standard
// output ("Failed to find first file in directory " or "No files found in directory " and the
// folder) when the folder cannot be searched or holds no file.
std::string GetNewestFileInDir(const std::wstring& folder);

}  // namespace GAMELAUNCHER

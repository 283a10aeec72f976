// Removing files and folder trees. A symbolic link inside a tree is removed as a link; what it
// points to is never touched, and a folder that is itself a link is not walked.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// With recursive: DeleteFilesInTree, then RemoveSubdirectories. Then removes the folder itself
// and returns whether that worked (false when it is missing or not empty).
bool RemoveDirectoryTree(const std::wstring& folder, const bool& recursive);
// RemoveDirectoryTree with recursive true.
bool RemoveDirectoryAll(const std::wstring& folder);
// Deletes every file of the folder and of all folders below it; the result of the last deletion,
// false when there was no file.
bool DeleteFilesInTree(const std::wstring& folder);
// Removes every folder below the folder, deepest first; true when there is none, else the result
// of the last removal (that of the first folder listed).
bool RemoveSubdirectories(const std::wstring& folder);

}  // namespace GAMELAUNCHER

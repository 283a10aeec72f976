// Making folder chains.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Creates the folder and the missing folders above it, parents first. Non-zero when the folder
// exists or was made; 0 for an empty path, when the path names a file, or when a level cannot be
// made. A relative path's first name counts as there.
int CreateDirectoryRecursive(const wchar_t* path);
// Tries to create every folder along the path, in order, and returns the result of the LAST
// attempt: false when the final folder already existed. Ask DirectoryExists to learn whether the
// folder is there. False for an empty path.
bool CreateDirectoryTree(const std::wstring& path);

}  // namespace GAMELAUNCHER

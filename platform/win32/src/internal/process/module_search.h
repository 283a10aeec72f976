// Where a library name is looked for, and which libraries the process has loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win32_impl {

// The files a library name stands for, in search order (a full path stands for itself).
std::vector<std::string> LibraryCandidates(const std::string& name);
// SetDllDirectoryW: null restores the default search, "" drops the current folder.
void SetLibraryFolder(const std::optional<std::string>& folder);

// The path of a loaded library whose file name equals name without case (name without folder),
// or whose path equals name (name with a folder).
std::optional<std::string> FindLoadedLibrary(const std::string& name);

}  // namespace win32_impl

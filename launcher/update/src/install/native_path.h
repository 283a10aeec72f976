// Paths of the install steps as the file system knows them (NativePathOf), as std::filesystem
// paths.
#pragma once

#include <filesystem>
#include <string>

namespace GAMELAUNCHER {

// The absolute native path without a trailing separator; empty when the path cannot be mapped.
std::filesystem::path NativePath(const std::wstring& path);
// The same with a trailing separator, as the unzip routines take folders.
std::wstring NativeFolderText(const std::filesystem::path& folder);

}  // namespace GAMELAUNCHER

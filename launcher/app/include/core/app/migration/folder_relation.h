// How two folders stand to each other once both are resolved: drive letters mapped, "." and ".."
// and symbolic links followed. A migration may only copy between separate folders: copying into
// itself or into its own subfolder would fill the game folder and then delete it.
#pragma once

#include <filesystem>
#include <string>

namespace GAMELAUNCHER {

enum class FolderRelation { kSeparate, kSame, kTargetInsideSource, kSourceInsideTarget, kUnresolvable };

// The folder as a native absolute path with links resolved as far as it exists; empty when the
// path cannot be mapped (unknown drive letter, bad name).
std::filesystem::path ResolveFolder(const std::wstring& folder);
// The native absolute path with drive letters mapped and "." and ".." resolved, links kept;
// empty when it cannot be mapped.
std::filesystem::path NativeFolder(const std::wstring& folder);
FolderRelation RelateFolders(const std::wstring& source, const std::wstring& target);

}  // namespace GAMELAUNCHER

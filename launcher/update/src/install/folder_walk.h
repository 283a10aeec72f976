// Folders below an install folder, opened one name at a time without following links: a link the
// player or anyone else put inside the folder never leads a move out of it.
#pragma once

#include <filesystem>

#include "posix/unique_fd.h"

namespace GAMELAUNCHER {

// The folder itself, links in its own path followed (where the game lives is the player's
// choice); invalid when it cannot be opened.
posix::UniqueFd OpenFolder(const std::filesystem::path& folder);

// The folder at relative below root when every name on the way is a folder and none a link;
// invalid otherwise. An empty relative is root itself.
posix::UniqueFd OpenFolderBelow(int root, const std::filesystem::path& relative);

// The same, with missing folders made and a link on the way removed and replaced by a folder;
// invalid when something else (a file) stands in the way or a folder cannot be made.
posix::UniqueFd MakeFolderBelow(int root, const std::filesystem::path& relative);

}  // namespace GAMELAUNCHER

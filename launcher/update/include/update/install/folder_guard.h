// The one rule for folders the update empties or deletes. Their paths come from ini files
// (hardConfig.ini's install folder and unzip record) that anyone can edit, so before a folder is
// emptied, deleted or swapped away it must not be the file-system or a drive root, nor the
// launcher's own folder or a folder above it.
#pragma once

#include <string>

namespace GAMELAUNCHER {

enum class FolderCheck {
  kAllowed,
  kEmpty,          // no path at all
  kRelative,       // neither a native absolute path nor a drive path: it would depend on the current folder
  kRoot,           // "/" or the folder of a drive ("c:/" ...)
  kHoldsLauncher,  // the executable's folder or one of the folders above it
};

// Paths are compared after drive letters are mapped, "." and ".." resolved and symbolic links
// followed, so no spelling of a protected folder passes.
FolderCheck CheckFolderToClear(const std::wstring& folder);

// Deletes the folder with everything in it when CheckFolderToClear allows it. False when refused
// (logged with the reason) or when the folder is still there afterwards; true when it is gone,
// also when it was not there.
bool RemoveFolderTreeChecked(const std::wstring& folder);

}  // namespace GAMELAUNCHER

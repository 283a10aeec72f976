// Where a migration puts the game, and whether the chosen drive may take it.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// True when text is strictly longer than suffix and ends with it (case-sensitive).
bool EndsWith(const std::wstring& text, const std::wstring& suffix);
// folderName when not empty, else "dvgame_" + the instance id.
std::wstring MigrationFolderName(const std::wstring& folderName, const std::string& sguid);
// The game folder under a chosen folder (which ends with a separator): chosen + name + "/game/",
// unless chosen already ends with name + "/" or name + "/game/".
std::wstring MigrationTarget(const std::wstring& chosen, const std::wstring& name);
// Free bytes of the path's drive; 0 for a path shorter than 3 characters, a drive that is not
// fixed or a volume that reports remote storage.
uint64_t GetFixedDriveFreeBytes(const std::wstring& path);

}  // namespace GAMELAUNCHER

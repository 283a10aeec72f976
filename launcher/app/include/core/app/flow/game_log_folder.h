// Where the game writes its logs, from the configuration's game_dump_dir: under the user's
// application-data folders when it starts from the "%USERNAME%/AppData" marker, otherwise below
// the launcher's own folder.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// gameDumpDir as configured (UTF-8); exeDir with its trailing separator; appDataBaseDir the parent
// of the roaming application-data folder, without one. "" when gameDumpDir is empty.
std::wstring GameLogFolder(const std::string& gameDumpDir, const std::wstring& exeDir,
                           const std::wstring& appDataBaseDir);

}  // namespace GAMELAUNCHER

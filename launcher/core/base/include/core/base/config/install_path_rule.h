// Where the game goes when init.dat's open_auto_install_path is "1": a folder named after the
// installation (sdkFolderName, else "dvgame_" + sguid, or the name of the launcher's parent folder
// when that extends it), chosen once and kept in hardConfig.ini [GameInfo] game_install_path.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// Sets sdkFolderName to the folder name and, when a path was found, gameFolder to it. exePath is
// the executable's full path; workDir (with its trailing separator) holds hardConfig.ini. Does
// nothing unless the rule is on.
void ResolveInstallPath(GameConfig& config, const std::wstring& exePath, const std::wstring& workDir);

}  // namespace GAMELAUNCHER

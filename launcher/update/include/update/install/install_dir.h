// Where the update installs the game (not support's GetInstallDir, the desktop client's shared
// install root).
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// With open_auto_install_path "1": hardConfig.ini's [GameInfo] game_install_path in workDir when
// it is set; else a folder on the install drive (more than 5 GiB free, else the system drive)
// named sdkFolderName or "dvgame_" + sguid, with "game/" below it, which is then written there.
// When that folder holds files and no sign of an install (installed_files.h), it is the player's:
// the game goes into that name + "/game/" inside it, which is kept instead ("" when that one is
// the player's too). Otherwise the configuration's game folder. Ends with a separator; "" when no
// drive could be chosen. workDir ends with a separator. Callers check the folder (folder_guard.h)
// before they change anything in it.
std::wstring GetInstallDir(const GameConfig& config, const std::wstring& workDir);

}  // namespace GAMELAUNCHER

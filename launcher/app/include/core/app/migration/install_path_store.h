// Storing the game's folder after a move: in the game configuration, and as hardConfig.ini's
// [GameInfo] game_install_path when that file exists (it is not created here).
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// Nothing for an empty path.
void SaveGameInstallPath(GameConfig& config, const std::wstring& hardConfigPath, const std::wstring& path);

}  // namespace GAMELAUNCHER

// The game's install folder as the settings window shows and stores it, on the install-path rule's
// pieces (core/base's install_path_rule.h).
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// Without the install-path rule, the configuration's game folder. With it, the folder kept in
// workDir's hardConfig.ini; when none is, "dvgame_" + the instance id + "/game/" on the install
// drive (more than 5 GiB free), kept (the file is created) and returned; "" when no drive is
// chosen.
std::wstring GetGameInstallPath(const GameConfig& config, const std::wstring& workDir);
// Nothing for an empty path; else the configuration's game folder, and the kept folder when
// hardConfig.ini exists.
void SaveInstallPath(GameConfig& config, const std::wstring& workDir, const std::wstring& path);

}  // namespace GAMELAUNCHER

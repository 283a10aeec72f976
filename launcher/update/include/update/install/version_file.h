// The installed game's version record: "ver.ini" in the game folder, section [General], keys
// "version" (the version players see) and "ver_code" (the build number the update service
// compares).
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// Writes each of the two values that is not empty into the game folder's ver.ini.
void WriteVersionFile(const GameConfig& config, const std::string& version, const std::string& verCode);

// Removes the temporary files of ver.ini rewrites that a kill cut short (".ver.ini.XXXXXX").
void RemoveCutVersionFileWrites(const GameConfig& config);
// ver.ini's version text, trimmed; "" when the file or the key is missing.
std::string ReadVersionText(const GameConfig& config);

// Reads ver.ini back into the configuration: the trimmed version text and ver_code (0 when absent
// or not a number). A missing file changes nothing.
void ReloadVersion(GameConfig& config);

}  // namespace GAMELAUNCHER

// The game parameters every login-page channel sends: the common ones, the launcher's extras
// and the platform's SDK values; each channel adds its login.
#pragma once

#include "core/base/config/game_config.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

Json::Value PageChannelGameParams(const GameConfig& config);

}  // namespace GAMELAUNCHER

// What the launcher hands Lenovo's SDK library to log the player in: a JSON text naming the game
// ("appid", "cpid", "bizid" and the game's "key", in that order, without blanks). It holds the key:
// it goes to the library only, never to a log.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

std::wstring LenovoInitText(const GameConfig& config);

}  // namespace GAMELAUNCHER

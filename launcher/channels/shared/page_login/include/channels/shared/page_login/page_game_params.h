// The game parameters every login-page channel sends: the common ones, the launcher's extras
// and the platform's SDK values; each channel adds its login.
#pragma once

#include <string>

#include "core/base/config/game_config.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

Json::Value PageChannelGameParams(const GameConfig& config);
// The game parameters as compact JSON text, with the channel's login record, itself compact JSON
// text, under "dravo_sdk_loginRSAJsonData".
std::string PageChannelGameParamsWithLogin(const GameConfig& config, const Json::Value& login);
// The same over parameters the channel has already extended.
std::string PageChannelGameParamsWithLogin(Json::Value params, const Json::Value& login);

}  // namespace GAMELAUNCHER

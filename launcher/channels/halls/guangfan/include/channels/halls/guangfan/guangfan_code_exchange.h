// The exchange of a GuangFan login code with the game's own server (main_domain): the partner's
// login data, a token and the player's account, for the game.
#pragma once

#include <string>

#include "channels/halls/guangfan/guangfan_settings.h"
#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// main_domain + "micro-login?" with op_id, game_id, server_id (rvn_server_id) and the code, each
// value percent-encoded.
std::string GuangFanExchangeUrl(const GameConfig& config, const std::string& code);

// GETs the exchange (timeoutSeconds to connect, two more for the whole answer) and stores what the answer holds:
// the token (dravo_sdk_token), the login data as compact JSON (sw_msg) and its account (sw_account).
// 0 once the account is stored; kGuangFanOpenPageCode when the answer names a page, which goes to
// page; 1 for every other failure, "code" not a JSON integer included.
int ExchangeGuangFanCode(GameConfig& config, const std::string& code, std::string& page,
                         int timeoutSeconds = kGuangFanExchangeTimeoutSeconds);

}  // namespace GAMELAUNCHER

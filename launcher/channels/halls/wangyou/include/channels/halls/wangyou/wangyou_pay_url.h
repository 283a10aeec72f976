// The WangYou top-up page's address for one payment: the session's ticket (MD5 of the query's
// first part followed by the session key) and the game's values, inserted as given.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

struct WangYouPaySession {
  std::string sessionId;
  std::string sessionKey;
  int sequence = 0;  // counts the payments of this run, from 1
};

// paramsJson: the game's payment request ("product_id", "role_id", "role_name", "server_id",
// "server_name", "extra").
std::string WangYouPayUrl(const GameConfig& config, const WangYouPaySession& session, const std::string& paramsJson);

}  // namespace GAMELAUNCHER

// The KOVEX payment page's address for one payment: the player's login and the game's values,
// inserted as given, the role name URL-encoded.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

struct KovexLogin {
  std::string userId;
  std::string accessToken;
  std::string timestamp;
};

// paramsJson: the game's payment request ("server_id", "role_id", "role_name", "product_id",
// "extra"); missing members are "".
std::string KovexPayUrl(const GameConfig& config, const KovexLogin& login, const std::string& paramsJson);

}  // namespace GAMELAUNCHER

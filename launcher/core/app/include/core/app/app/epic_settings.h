// The Epic channel as the core knows it: its channel id, and the link that has the Epic Games
// launcher start the game again after this run: the scheme, then "apps/" + the namespace + "%3A" +
// the catalog item id + "%3A" + the artifact id, all values of the served game (GameConfig).
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

inline constexpr char kEpicChannelId[] = "3747";
inline constexpr char kEpicLauncherScheme[] = "com.epicgames.launcher";

// The link for the game; "" when the namespace is empty or a store identifier is not 32 hex digits
// (the Epic launcher could not find the game, and a text from the configuration must not reach the
// shell unchecked).
std::string EpicRelaunchUrl(const GameConfig& game);

}  // namespace GAMELAUNCHER

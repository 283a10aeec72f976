// The Epic channel as the core knows it: its channel id, and the link that has the Epic Games
// launcher start the game again: the scheme, then "apps/" + the namespace + "%3A" + the catalog
// item id + "%3A" + the artifact id, each of the three from the game's configuration.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

inline constexpr char kEpicChannelId[] = "3747";

// The link for the game; "" when the namespace or a store identifier is empty. The three values
// are percent-encoded, so no text of the configuration can add to the link or change its target.
std::string EpicRelaunchUrl(const GameConfig& game);

}  // namespace GAMELAUNCHER

// Once the game hands the player back, the Epic channel ends the run and has the Epic Games
// launcher start the game again, which also checks for its update: the post-exit link is the
// scheme, then "apps/" + the namespace (the configuration's brand-SDK URL) + "%3A" + the catalog
// item id + "%3A" + the artifact id, then "?action=launch&silent=true".
//
// Threads: UI thread.
#pragma once

#include <string>

#include "channels/store/epic/epic_store_ids.h"
#include "core/app/context/channel_host.h"
#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// The link for the game; "" when the namespace or a store identifier is empty. The three values
// are percent-encoded, so no text of the configuration can add to the link or change its target.
std::string EpicRelaunchUrl(const std::string& gameNamespace, const EpicStoreIds& ids);

// The Epic row's hook for the game handing the player back: the link becomes the post-exit
// address (a game without a usable link keeps the address as it was) and the orderly exit runs.
// The store identifiers are the game's init data (exeDir is not needed). Always true.
bool RelaunchInEpic(ChannelHost& host, const GameConfig& game, const std::wstring& exeDir);

}  // namespace GAMELAUNCHER

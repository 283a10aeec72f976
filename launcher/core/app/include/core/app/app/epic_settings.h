// The Epic Games launcher's address for starting this game, a setting of the build: the scheme,
// then "apps/" + the sandbox namespace (which the Epic channel learns at run time) + "%3A" + the
// catalog item id + "%3A" + the application name.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kEpicLauncherScheme[] = "com.epicgames.launcher";
inline constexpr char kEpicCatalogItemId[] = "dvgame-catalog-item";
inline constexpr char kEpicAppName[] = "dvgame";

}  // namespace GAMELAUNCHER

// The Epic channel's own values: its channel id, the Epic Games launcher's URL scheme, and the
// build's identifiers of the game in the Epic store for installations whose init.dat names none.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kEpicChannelId[] = "3747";
inline constexpr char kEpicLauncherScheme[] = "com.epicgames.launcher";
inline constexpr char kDefaultEpicCatalogItemId[] = "4d2c7e1a9b0f4c3e8a6d5b2f1e0c9a87";
inline constexpr char kDefaultEpicArtifactId[] = "b5e8a3c6d9f24e1b87a0c4d3e2f1a6b9";

}  // namespace GAMELAUNCHER

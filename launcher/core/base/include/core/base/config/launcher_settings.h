// Built-in addresses, the served game's Epic store values and the launcher's own version. A
// game's init.dat may name its own version service ("update_url") and Epic store identifiers
// ("epic_catalog_item_id", "epic_artifact_id"); the defaults below serve installations that name
// none.
#pragma once

namespace GAMELAUNCHER {

// The version and update queries append "/client/info" and "/client/update".
inline constexpr char kDefaultApiBaseUrl[] = "https://api.dravon.example";
// Handed to the game as "anti_addict_url"; ends with '/'.
inline constexpr char kAntiAddictionBaseUrl[] = "https://aas.dravon.example/";
// The Epic Games launcher's URL scheme, and the game's two identifiers in the Epic store, which the
// link that has it start the game again names after the namespace.
inline constexpr char kEpicLauncherScheme[] = "com.epicgames.launcher";
inline constexpr char kDefaultEpicCatalogItemId[] = "4d2c7e1a9b0f4c3e8a6d5b2f1e0c9a87";
inline constexpr char kDefaultEpicArtifactId[] = "b5e8a3c6d9f24e1b87a0c4d3e2f1a6b9";
// Handed to the game as "sdk_version" and carried by every client-event record.
inline constexpr char kLauncherVersion[] = "1.2.5.1003";

}  // namespace GAMELAUNCHER

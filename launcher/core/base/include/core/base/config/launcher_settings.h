// Built-in addresses and the launcher's own version. A game's init.dat may name its own version
// service ("update_url"); the default below serves installations that name none.
#pragma once

namespace GAMELAUNCHER {

// The version and update queries append "/client/info" and "/client/update".
inline constexpr char kDefaultApiBaseUrl[] = "https://api.dravon.example";
// Handed to the game as "anti_addict_url"; ends with '/'.
inline constexpr char kAntiAddictionBaseUrl[] = "https://aas.dravon.example/";
// Handed to the game as "sdk_version" and carried by every client-event record.
inline constexpr char kLauncherVersion[] = "1.2.5.1003";

}  // namespace GAMELAUNCHER

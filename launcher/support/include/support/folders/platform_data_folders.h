// The folders the launcher shares with the platform's desktop client. The client keeps its data in
// the user data folder's "DravonDesktop/"; its "config.ini" names in section "General", key
// "dl_path", the folder below which games are downloaded and installed. Every folder given here
// ends with a separator (unless a configured value was entered without one).
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// Reads key of section "General" of the client's "config.ini", trimmed and with its drive letter
// in lower case. A value that is empty, holds "g:" (in any case) or names no existing folder is
// replaced by the root SelectInstallDrive chooses (asking for *minFreeKiB, 5 GiB when 0; the
// chosen drive's free KiB come back in it) followed by "Veltrove/". The value is written back,
// its folder created when missing and made hidden, and returned.
std::wstring GetConfiguredFolder(const std::wstring& key, std::uint64_t* minFreeKiB);
// The configured "dl_path" folder (5 GiB) followed by "install/": the client's shared install root
// (not the update's GetInstallDir, which places one game).
std::wstring GetInstallDir();
// The configured folder of key followed by "download/".
std::wstring GetDownloadDir(const std::wstring& key, std::uint64_t* minFreeKiB);
// The configured "dl_path" folder followed by "download/app/".
std::wstring GetAppDownloadDir();
// The configured "dl_path" folder followed by "BlueStacks_dravon/" (two names for one folder).
std::wstring GetBlueStacksDir();
std::wstring GetBlueStacksDir2();
// GetInstallDir + "plugin/" + pluginId + "/", with the special folders of plugin "346": for game
// "2625310001" that folder when it holds "app/", for "2625410001" its "9999/" when that exists,
// otherwise a folder per game (+ gameId + "/") when the game id is not empty.
std::wstring GetPluginDir(const std::wstring& pluginId, const std::wstring& gameId);
// "/OX_SPIRAL/GameLauncher/" for plugin "3000219"; otherwise GetPluginDir + "app/".
std::wstring GetPluginAppDir(const std::wstring& pluginId, const std::wstring& gameId);
// The client folder + "account/" + the account's folder + "/": the account id itself when such a
// folder exists, else the Base64 of its UTF-8 bytes, created. The bare "account/" folder for an
// empty id.
std::wstring GetAccountDir(const std::wstring& accountId);
// The client folder + "gamebag/".
std::wstring GetClientGamebagDir();
// The user data folder + "Veltrove/gamebag/", created and kept.
const wchar_t* GetGamebagDir();
// The first of the roaming, machine-wide and local application-data folders + "/DravonDesktop/",
// created and kept.
const wchar_t* GetRoamingClientDir();

}  // namespace GAMELAUNCHER

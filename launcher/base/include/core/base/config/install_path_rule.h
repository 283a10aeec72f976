// Where the game goes when init.dat's open_auto_install_path is "1": a folder named after the
// installation (sdkFolderName, else "dvgame_" + sguid, or the name of the launcher's parent folder
// when that extends it), chosen once and kept in hardConfig.ini [GameInfo] game_install_path.
#pragma once

#include <string>

#include "core/base/config/game_config.h"
#include "windows.h"

namespace GAMELAUNCHER {

// The name of the folder that holds the executable's folder; "" when the path is too short.
std::wstring LauncherParentFolderName(const std::wstring& exePath);

// The pieces the update's install folder (GetInstallDir) shares with the rule.
// sdkFolderName, else "dvgame_" + sguid.
std::wstring InstallFolderName(const GameConfig& config);
// The kept path, read into maxChars characters; "" when workDir holds no hardConfig.ini or it
// holds no path.
std::wstring ReadKeptInstallPath(const std::wstring& workDir, DWORD maxChars);
// Keeps the path in workDir's hardConfig.ini, which is created when missing.
void KeepInstallPath(const std::wstring& workDir, const std::wstring& path);
// The install drive's root (a fixed drive other than the system drive with more than 5 GiB free,
// else the system drive) + folderName + "/game/"; "" when no drive could be chosen.
std::wstring InstallFolderOnDrive(const std::wstring& folderName);
// The kept path (read into maxChars characters), else InstallFolderOnDrive(folderName), kept when
// one was found; "" when there is neither.
std::wstring KeptOrNewInstallFolder(const std::wstring& workDir, DWORD maxChars, const std::wstring& folderName);

// Sets sdkFolderName to the folder name and, when a path was found, gameFolder to it. exePath is
// the executable's full path; workDir (with its trailing separator) holds hardConfig.ini. Does
// nothing unless the rule is on.
void ResolveInstallPath(GameConfig& config, const std::wstring& exePath, const std::wstring& workDir);

}  // namespace GAMELAUNCHER

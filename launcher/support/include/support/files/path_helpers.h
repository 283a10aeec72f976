// Small path and folder helpers. A path's separators are '\' or '/'.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The roaming application-data folder, kept once found; a failed query is asked again next time.
std::wstring GetRoamingAppDataDir();
// The running executable's folder, without a trailing separator (the whole path when it has
// none), found once and kept. The first call must come before other threads call it.
std::wstring GetModuleDirCached();
// True when a file or folder exists at the path.
bool PathExists(const std::wstring& path);
// True when the drive of the text before the path's first separator is a fixed drive.
bool IsFixedDrive(const std::wstring& path);
// Creates the folder and its missing parents. False when a parent is a path's first name or
// cannot be made; a path with a trailing separator gives false after its folder was made.
bool MakeDirectoryPath(const std::wstring& path);

}  // namespace GAMELAUNCHER

// The work folder's "hardConfig.ini", whose section "GameInfo" holds the settings the player
// changes in the settings window.
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

// workDir ends with a separator.
std::wstring HardConfigPath(const std::wstring& workDir);
bool HardConfigExists(const std::wstring& file);
// The key of "GameInfo" (at most 1023 characters); nothing when the file does not exist.
std::optional<std::wstring> ReadGameInfo(const std::wstring& file, const wchar_t* key);
// Writes the key of "GameInfo", creating the file when it is missing.
void WriteGameInfo(const std::wstring& file, const wchar_t* key, const std::wstring& value);

}  // namespace GAMELAUNCHER

// The user's and the machine's special folders. Results that end with a separator say so; a
// folder the platform cannot tell is "".
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The temporary folder, with its trailing separator.
std::wstring GetTempDir();
// The parent of the roaming application-data folder, no trailing separator; created when missing.
std::wstring GetAppDataBaseDir();
// The machine-wide application-data folder, no trailing separator, not created; kept once found.
std::wstring GetCommonAppDataDir();
// The first of the local, the machine-wide and the roaming application-data folders that the
// platform tells, with a trailing separator; created when missing and kept once found. The text
// stays valid until the process exits.
const wchar_t* GetUserDataDir();
// On the first call that finds the user data folder: that folder followed by sub, created when
// missing and kept; every later call returns the kept text whatever sub it passes.
const wchar_t* GetUserDataSubdir(const std::wstring& sub);
// The same rule with a cache of its own.
const wchar_t* GetUserDataSubdirOnce(const std::wstring& sub);

}  // namespace GAMELAUNCHER

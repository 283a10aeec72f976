// Rules shared by the launcher's own data folders and the platform client's.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The free space a download folder's drive needs when the caller names none.
inline constexpr std::uint64_t kFiveGiBInKiB = 0x500000;

// A folder setting trimmed, with its drive letter in lower case: drive letters name no case, the
// rest of a path does on this system's file systems.
std::wstring NormalizedFolderSetting(const std::wstring& value);
// A set, existing folder that is not on the "g:" drive.
bool IsUsableFolderSetting(const std::wstring& value);
// The base64 text of the account id's UTF-8 bytes, the name of its account folder.
std::wstring AccountFolderName(const std::wstring& account);

}  // namespace GAMELAUNCHER

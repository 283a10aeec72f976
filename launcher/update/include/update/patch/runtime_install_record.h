// The runtime patch's record in the game folder: "p_u.ini", [General] "update_times".
//
// The value has one meaning: 10000 or more says the runtime has been installed by the patch, and
// the runtime check then makes no offer. A successful install writes exactly 10000, whatever was
// there; anything below (missing, empty, or an old count of installs) means not installed. No
// count of installs is kept: nothing reads one, and a count that grew by one per install kept the
// offer coming back after every install.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

constexpr int64_t kRuntimeInstalledMark = 10000;

// The file's path: gameFolder (ending with a separator) + "p_u.ini".
std::wstring RuntimeInstallRecordPath(const std::wstring& gameFolder);
// The value's leading decimal digits; 0 when the file, the key or the digits are missing.
int64_t ReadRuntimeInstallRecord(const std::wstring& gameFolder);
bool IsRuntimeRecordedInstalled(const std::wstring& gameFolder);
// Writes the installed mark; false when the file cannot be written.
bool RecordRuntimeInstalled(const std::wstring& gameFolder);

}  // namespace GAMELAUNCHER

// Folders near the user's application-data folders.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// out = the roaming application-data folder cut after its last separator (kept); "" when it has
// none.
void GetAppDataParentDir(std::wstring& out);
// The parent of the first of the local, the machine-wide and the roaming application-data
// folders that the platform tells, + "LocalLow/Dravon/RVN_PC/"; out is set only when that folder
// exists.
void GetGameLocalLowDir(std::wstring& out);

}  // namespace GAMELAUNCHER

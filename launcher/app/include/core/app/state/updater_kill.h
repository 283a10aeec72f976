// Ending this installation's running self-updater before it is started again.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Ends, with exit code 0, every process named exeName (exactly, case-sensitive) whose executable
// path is exactly folder + exeName. Another installation's updater, one in a folder that merely
// starts with the same text, and one whose path cannot be read are left alone: ending one of
// them could cut another installation's update mid-write. folder ends with a separator; an
// empty folder ends nothing.
void KillUpdater(const std::wstring& exeName, const std::wstring& folder);

}  // namespace GAMELAUNCHER

// Ending the processes of one executable file: those whose executable path is exactly a folder and
// a name. A copy of the same program in another installation, or in a folder whose name merely
// begins like ours, is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

// Ends, with exit code 0, every process named exeName (exactly, case-sensitive) whose executable
// path is exactly folder + exeName; one whose path cannot be read is left alone. folder ends with
// a separator; an empty folder ends nothing. The ids of the processes it ended.
std::vector<std::uint32_t> KillProcessesAtPath(const std::wstring& exeName, const std::wstring& folder);

}  // namespace GAMELAUNCHER

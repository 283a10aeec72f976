// Finding processes by executable name and ending them. Names are file names without folder
// ("crash_watcher.exe"), compared exactly after folding ASCII letters.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The id of the first process of the snapshot (after its first entry, the idle process) whose
// executable name matches; 0 when none does or the snapshot cannot be read.
std::uint32_t FindProcessIdByName(const wchar_t* name);
// Ends, with exit code 0, the first process of that name that belongs to the current user;
// processes of other users are never touched. False when there is none or it cannot be ended.
bool KillProcessByName(const std::wstring& name);
// Ends the process with exit code 0; false for id 0 and when it cannot be opened or ended.
bool KillProcessById(std::uint32_t processId);

}  // namespace GAMELAUNCHER

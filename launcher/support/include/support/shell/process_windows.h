// Finding the main window of a process.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

// At most one window: the first top-level window, front to back, that has no owner, is visible
// and belongs to the process. Empty for process id 0, when none matches, or once *stop is set
// (read before each window). The two texts take no part in the match.
std::vector<HWND> FindProcessWindows(DWORD processId, const std::atomic<bool>* stop, std::wstring a, std::wstring b);

}  // namespace GAMELAUNCHER

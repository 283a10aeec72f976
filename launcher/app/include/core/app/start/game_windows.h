// What the application does with the running game's windows, as the game-start bridge found them:
// at most one top-level window of the game's process.
//
// Threads: the UI thread.
#pragma once

#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

// The first window, or null.
HWND FirstGameWnd(const std::vector<HWND>& windows);
// Raises every window that still exists; true when there was one.
bool BringGameWndsToFront(const std::vector<HWND>& windows);
// Shows or hides every window that still exists, and logs how many.
void ShowGameWnds(const std::vector<HWND>& windows, bool show);
// kill: ends the game's process. Otherwise asks the first window to close, when it still exists;
// with no window known, the process's window as it stands now.
void CloseGame(const std::vector<HWND>& windows, DWORD processId, bool kill);

}  // namespace GAMELAUNCHER

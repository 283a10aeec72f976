// The messages of the start flow's own window: worker threads post them, the UI thread acts.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// The update run ended; wParam: its result.
constexpr UINT kUpgradeResultMessage = WM_APP + 1;
// The runtime install succeeded: tell the player, then start the program again.
constexpr UINT kRuntimeInstalledMessage = WM_APP + 2;

}  // namespace GAMELAUNCHER

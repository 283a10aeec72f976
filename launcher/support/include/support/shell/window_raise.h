// Bringing a window forward.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Restores a minimised window, shows a hidden one, brings it to the top and passes it through
// the topmost band without leaving it there or moving it; the result of the last placement.
BOOL RaiseWindow(HWND window);
// 1 when the window's style has WS_VISIBLE, else 0.
int IsWindowVisibleStyle(HWND window);

}  // namespace GAMELAUNCHER

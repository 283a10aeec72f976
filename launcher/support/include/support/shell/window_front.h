// Bringing windows forward and reading their visibility.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Restores a minimised window, shows a hidden one, brings it to the top and into the topmost
// band; unless keepTopmost, back out of that band again, staying above the other normal windows.
// The result of the last placement.
BOOL BringWindowToFront(HWND window, bool keepTopmost);
// Alias of BringWindowToFront(window, false): raised through the topmost band, not left there.
BOOL RaiseWindow(HWND window);
// 1 when the window has no owner and is visible, else 0.
int IsTopLevelVisible(HWND window);
// 1 when the window's style has WS_VISIBLE, else 0.
int HasVisibleStyle(HWND window);
// Alias of HasVisibleStyle.
int IsWindowVisibleStyle(HWND window);
// Clears the thread's last error, then stores value as the window's user data; the previous value.
// Pointer-sized, so an object pointer kept there survives on 64-bit builds.
LONG_PTR SetWindowUserData(HWND window, LONG_PTR value);

}  // namespace GAMELAUNCHER

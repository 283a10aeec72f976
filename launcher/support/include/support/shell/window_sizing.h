// Sizes from the display for the launcher's windows, whose reference size is 1252 x 700.
#pragma once

#include <cstdint>

#include "windows.h"

namespace GAMELAUNCHER {

// Resizes the window, without moving it or changing its Z order, to the work area's width up to
// 1280, and a height of 1000 above a 1300-pixel work area, 850 from 900 to 1300, else the work
// area's height up to 700.
BOOL FitWindowToWorkArea(HWND window);
// The width in the low 32 bits, the height in the high 32 bits: the work area's width below 1280,
// else 1252; its height below 700, else 700.
std::uint64_t GetWorkAreaClampedSize();
// The primary screen's width and height (either pointer may be null); returns the height.
int GetScreenSize(int* cx, int* cy);
// Packed as above, from the pixel width w of the primary display's current mode: above 1024,
// 1252 x 700; from 801 to 1024, 1024 x 600; up to 800, w x w / 1.7885715 (single precision,
// truncated). A mode that cannot be read counts as width 0.
std::uint64_t GetPreferredWindowSize();
// The pixel width of the current mode of the desktop window's monitor divided by that monitor's
// width on the virtual screen (above 1 when the display is scaled); 0 when either cannot be read.
double GetDisplayScale();

}  // namespace GAMELAUNCHER

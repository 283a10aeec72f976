// Where the push window stands: 350 x 80 at the bottom-right corner of the primary monitor's work
// area, 20 pixels from its right edge and 10 from its bottom.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

constexpr int kPushWndWidth = 350;
constexpr int kPushWndHeight = 80;

RECT PushWndRect(const RECT& workArea);
// The same on the primary monitor's work area as the system reports it.
RECT PushWndRectOnPrimaryWorkArea();

}  // namespace GAMELAUNCHER

// A window of a class that does nothing but the default handling, for tests that need one to
// place, own, show or send to.
#pragma once

#include "windows.h"

namespace kit {

// Null when the window cannot be created.
HWND CreatePlainWindow(DWORD style, int x, int y, int width, int height, HWND parent = nullptr);

}  // namespace kit

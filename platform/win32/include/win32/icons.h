// Icons. Nothing is drawn here, so an icon stands for the file it was made from (a handle of the
// process's handle table; CloseHandle would end it too, DestroyIcon is the way). HICON is declared
// in win32/window.h; windows keep theirs through WM_SETICON and WM_GETICON.
#pragma once

#include "win32/types.h"
#include "win32/window.h"

// An icon of this process; anything else fails with ERROR_INVALID_CURSOR_HANDLE.
BOOL DestroyIcon(HICON icon);

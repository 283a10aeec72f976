// The desktop window: one window of the whole session, the same handle in every process, whose
// rectangle is the primary monitor. It is no top-level window of EnumWindows or FindWindowW and
// belongs to no process (process and thread id 0). It cannot be changed, destroyed or sent
// messages; a window created with it as owner has no owner.
#pragma once

#include "win32/types.h"

HWND GetDesktopWindow();

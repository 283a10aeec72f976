// Icons. Nothing is drawn here, so an icon stands for the file it was made from (a handle of the
// process's handle table; CloseHandle would end it too, DestroyIcon is the way). HICON is declared
// in win32/window.h; windows keep theirs through WM_SETICON and WM_GETICON.
#pragma once

#include "win32/types.h"
#include "win32/window.h"

constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;

// Only icons from files (IMAGE_ICON with LR_LOADFROMFILE; instance null) are loaded: a file that
// starts like an icon file (reserved 0, type 1). A missing file fails with the file's error, any
// other file with ERROR_INVALID_DATA, other requests with ERROR_INVALID_PARAMETER. The size is
// not checked, nothing being drawn. With LR_SHARED the same path gives the same icon while it
// lives.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

// An icon of this process; anything else fails with ERROR_INVALID_CURSOR_HANDLE.
BOOL DestroyIcon(HICON icon);

// The system folder: where the system's libraries are (/usr/lib), written with the letter of the
// drive whose folder holds it ("C:/usr/lib" with the default drive table), or as the native path
// when no drive holds it.
#pragma once

#include "win32/types.h"

// The length copied without terminator; when the buffer (size characters) is too small, the size
// needed with the terminator and nothing copied.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);

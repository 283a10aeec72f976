// The debugger output. With no debugger to attach on Linux, the text goes (as UTF-8) to the file,
// or the numbered file descriptor, that DV_WIN32_DEBUG_OUTPUT names; without it, nowhere, as on
// Windows when no debugger listens.
#pragma once

#include "win32/types.h"

void OutputDebugStringW(LPCWSTR text);

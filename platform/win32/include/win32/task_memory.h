// The COM task allocator: memory that the shell hands out and the caller frees.
#pragma once

#include "win32/types.h"

LPVOID CoTaskMemAlloc(SIZE_T size);
// Null is ignored.
void CoTaskMemFree(LPVOID block);

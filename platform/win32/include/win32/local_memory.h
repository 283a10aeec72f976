// Local memory blocks, as results that the caller frees with LocalFree (CommandLineToArgvW).
#pragma once

#include "win32/types.h"

using HLOCAL = HANDLE;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Fixed blocks only: the handle is the block's address. Other flags are ERROR_INVALID_PARAMETER.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null when the block was freed (or was null).
HLOCAL LocalFree(HLOCAL memory);

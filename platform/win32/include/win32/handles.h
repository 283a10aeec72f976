// Handles of kernel objects, files, threads and processes.
#pragma once

#include "win32/types.h"

// Closes any handle the stand-in gave out; the object goes when its last handle closes.
BOOL CloseHandle(HANDLE handle);

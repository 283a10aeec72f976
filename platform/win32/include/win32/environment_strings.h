// Environment variables in texts: "%NAME%" replaced by the variable's value.
#pragma once

#include "win32/types.h"

// Replaces each "%NAME%" of source by the value of the variable NAME, found in the process
// environment (the exact name first, then without ASCII case, as Windows names have none); where
// it is not set, LOCALAPPDATA and APPDATA are the folders SHGetFolderPathW gives. A name that is
// not found stays as written, with its '%' signs, and so does a '%' without a closing one.
// Returns the characters of the result with its terminator, written to destination when size
// (in characters) holds them; otherwise nothing is written and the count is what size must be.
// 0 with ERROR_INVALID_PARAMETER for a null source, or a null destination with a size.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);

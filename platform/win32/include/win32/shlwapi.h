// The shell's light-weight path helpers. They take '\' and '/' as separators and add '/'.
// Output buffers are MAX_PATH characters, as on Windows.
#pragma once

#include "win32/types.h"

// TRUE when a file or folder exists at the path.
BOOL PathFileExistsW(LPCWSTR path);
BOOL PathFileExistsA(LPCSTR path);
// FILE_ATTRIBUTE_DIRECTORY when the path is a folder, else FALSE.
BOOL PathIsDirectoryW(LPCWSTR path);
// The last name of the path (a trailing separator stays with it: "a/b/" gives "b/").
LPWSTR PathFindFileNameW(LPCWSTR path);
// Joins folder and file (a file that is absolute stands alone) and resolves "." and ".." by text
// into a buffer of MAX_PATH; null, with the buffer emptied, when the result does not fit.
LPWSTR PathCombineW(LPWSTR buffer, LPCWSTR folder, LPCWSTR file);
// Adds a separator unless the path is empty or ends with one; returns the terminator's address,
// or null when the result would not fit in MAX_PATH.
LPWSTR PathAddBackslashW(LPWSTR path);
// Removes one pair of double quotes around the whole text; TRUE when it did.
BOOL PathUnquoteSpacesW(LPWSTR path);

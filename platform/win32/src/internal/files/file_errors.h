// Windows error codes for failed system calls on files.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

// The code for errno of a call on a native path. ENOENT is ERROR_FILE_NOT_FOUND when the folder
// above exists and ERROR_PATH_NOT_FOUND when it does not.
DWORD ErrorFromErrno(int error, const std::string& path);
// Sets that code as the last error; returns false, for "return FailWith(errno, path);".
bool FailWith(int error, const std::string& path);
// Sets the code as the last error and returns false.
bool Fail(DWORD error);

}  // namespace win32_impl

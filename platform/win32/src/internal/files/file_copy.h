// Copying a file's bytes and what Windows copies with them.
#pragma once

#include <string>

namespace win32_impl {

// Copies a file (native paths) with its permission bits, HIDDEN and last write time, and its
// creation time when the copy stands for a move. On failure sets the last error, removes a
// half-written target and returns false.
bool CopyFileNative(const std::string& from, const std::string& to, bool failIfExists, bool forMove, bool writeThrough);

}  // namespace win32_impl

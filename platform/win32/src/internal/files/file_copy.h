// Copying a file's bytes and what Windows copies with them.
#pragma once

#include <string>

#include "win32/files.h"

namespace win32_impl {

// CopyFileExW's progress routine and cancel flag; both may be null.
struct CopyProgress {
  LPPROGRESS_ROUTINE routine = nullptr;
  LPVOID data = nullptr;
  LPBOOL cancel = nullptr;
};

// Copies a file (native paths) with its permission bits, HIDDEN and last write time, and its
// creation time when the copy stands for a move. On failure sets the last error, removes a
// half-written target and returns false.
bool CopyFileNative(const std::string& from, const std::string& to, bool failIfExists, bool forMove, bool writeThrough,
                    const CopyProgress& progress = {});

}  // namespace win32_impl

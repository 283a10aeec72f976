// Reading and rewriting INI files on disk.
#pragma once

#include <functional>
#include <string>

#include "internal/profile/ini_document.h"

namespace win32_impl {

// False with errno set when the file cannot be read.
bool ReadIniFile(const std::string& path, IniDocument& document);

// Runs the edit on the file's document under an flock of its folder and writes the result back
// when it changed: an existing file through a temporary file renamed over it (keeping its mode,
// owner and kept attributes), a missing one created. A read-only file is refused
// (ERROR_ACCESS_DENIED). Sets the last error and returns false on failure.
bool EditIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit);

// Under the same lock, removes the temporary files of rewrites of path that were cut short (the
// writer ended between making one and renaming it over the file). Sets the last error and returns
// false when the folder cannot be locked or a leftover cannot be removed.
bool RemoveCutRewrites(const std::string& path);

}  // namespace win32_impl

// Files by their native paths (support/files/native_path.h), for the C library.
#pragma once

#include <cstdio>
#include <string>

#include "support/files/native_path.h"

namespace GAMELAUNCHER {

// fopen of the native path; null for a folder too, which the C library here would open. A read-only
// mode opens only a regular file, without waiting (a named pipe would wait for a writer).
std::FILE* OpenNativeFile(const std::wstring& path, const char* mode);
// The path names a symbolic link itself (whatever it points to, if anything).
bool IsSymbolicLink(const std::wstring& path);

}  // namespace GAMELAUNCHER

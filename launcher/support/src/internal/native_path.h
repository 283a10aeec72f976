// The bridge to code that takes native paths (the C library, minizip, the file system's own
// calls): a path in the platform's form becomes the native path the platform layer would use.
#pragma once

#include <cstdio>
#include <string>

namespace GAMELAUNCHER {

// Drive letters mapped, a relative path joined with the current folder; "" when the platform
// refuses the path.
std::string NativePathOf(const std::wstring& path);
// fopen of the native path; null for a folder too, which the C library here would open.
std::FILE* OpenNativeFile(const std::wstring& path, const char* mode);
// The path names a symbolic link itself (whatever it points to, if anything).
bool IsSymbolicLink(const std::wstring& path);

}  // namespace GAMELAUNCHER

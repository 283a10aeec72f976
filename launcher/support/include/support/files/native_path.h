// The bridge to code that takes native paths (the C library, minizip, the file system's own
// calls): a path in the platform's form becomes the native path the platform layer would use.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Drive letters mapped, a relative path joined with the current folder, separators and "." / ".."
// resolved the Windows way; "" when the platform refuses the path.
std::string NativePathOf(const std::wstring& path);

}  // namespace GAMELAUNCHER

// The characters that end a folder's name in a path: both slashes, as the system takes both.
#pragma once

namespace GAMELAUNCHER {

inline constexpr wchar_t kPathSeparators[] = L"\\/";

}  // namespace GAMELAUNCHER

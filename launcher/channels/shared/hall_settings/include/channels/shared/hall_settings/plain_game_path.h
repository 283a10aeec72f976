// The game folder may only be moved to a path the game can be started from: ASCII letters,
// digits, the drive colon, separators, blanks, parentheses and underscores.
#pragma once

#include <string>

namespace GAMELAUNCHER {

bool IsPlainGamePath(const std::wstring& path);

}  // namespace GAMELAUNCHER

// Texts from configuration files that the launcher puts into a path as one folder or file name.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// True when name stays one name once joined into a path: not empty, not "." or "..", and without
// a separator of either kind ('/' or '\'). Anything else could lead out of the folder it is put in.
bool IsOnePathComponent(const std::wstring& name);

}  // namespace GAMELAUNCHER

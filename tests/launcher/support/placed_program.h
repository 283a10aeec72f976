// This test program placed at another path, for tests of what the running executable's path
// decides (its folder, its name).
#pragma once

#include <string>

namespace GAMELAUNCHER {

// A hard link to the test program at path (a copy when the link cannot be made); folders created.
void PlaceProgram(const std::string& path);

}  // namespace GAMELAUNCHER

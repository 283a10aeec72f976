// A program placed at another path, for tests of what the running executable's path decides (its
// folder, its name): GetExeDir follows /proc/self/exe, so a symbolic link would lead back.
#pragma once

#include <string>

namespace kit {

// A hard link to program at path (a copy when the link cannot be made); folders created.
void PlaceProgram(const std::string& program, const std::string& path);
// This test program placed at path.
void PlaceProgram(const std::string& path);

}  // namespace kit

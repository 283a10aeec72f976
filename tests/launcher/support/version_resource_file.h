// Test files that carry a version resource the way the platform layer reads one.
#pragma once

#include <string>

#include "kit/temp_world.h"

namespace GAMELAUNCHER {

// A minimal ELF file under the world's root whose ".dvversion" section holds the text; its path.
std::string VersionedFile(const kit::TempWorld& world, const std::string& name, const std::string& versionText);

}  // namespace GAMELAUNCHER

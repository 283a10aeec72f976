// Files of a login page's cache hold credentials: they are written for the owner only (0600).
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Replaces the file with the bytes; false when it could not be written whole.
bool WriteOwnerOnlyFile(const std::string& path, const std::string& bytes);

}  // namespace GAMELAUNCHER

// Whole-file reads and writes of the mobile-game caches; they hold sessions, so only their owner
// may read them.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// False when the file cannot be read, is empty or is longer than the cache files' limit.
bool ReadMobileGameFile(const std::wstring& path, std::string& bytes);
// Replaces the file; false when it cannot be written.
bool WriteMobileGameFile(const std::wstring& path, const std::string& bytes);

}  // namespace GAMELAUNCHER

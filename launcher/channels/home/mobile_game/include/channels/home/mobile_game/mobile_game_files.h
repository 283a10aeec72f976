// Whole-file reads and writes of the mobile-game caches; they hold sessions, so only their owner
// may read them.
#pragma once

#include <cstddef>
#include <string>

namespace GAMELAUNCHER {

// The bytes the caches may hold; a longer file counts as unreadable.
inline constexpr std::size_t kMobileGameFileLimitBytes = 1024 * 1024;

// False when the file cannot be read, is empty or is longer than the limit.
bool ReadMobileGameFile(const std::wstring& path, std::string& bytes);
// Replaces the file; false when it cannot be written.
bool WriteMobileGameFile(const std::wstring& path, const std::string& bytes);

}  // namespace GAMELAUNCHER

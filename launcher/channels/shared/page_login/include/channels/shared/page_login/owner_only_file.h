// Files of a login page's cache hold credentials: they are written for the owner only (0600).
#pragma once

#include <cstddef>
#include <string>

namespace GAMELAUNCHER {

// The bytes a cache file may hold; a larger one is corrupt and is not read.
inline constexpr std::size_t kCacheFileLimitBytes = 1024 * 1024;

// The whole cache file, or "" when it is missing, no regular file or larger than the limit.
std::string ReadCacheFileOrEmpty(const std::string& path);

// Replaces the file with the bytes, as a new file renamed over it: a link planted at the path or
// in place of its folder is never written through. False when it could not be written whole.
bool WriteOwnerOnlyFile(const std::string& path, const std::string& bytes);

}  // namespace GAMELAUNCHER

/*
 * Reads a cache file whole under the shared size limit and writes one by replacing it, both
 * through the posix helpers.
 */
#include "channels/shared/page_login/owner_only_file.h"

#include "posix/file_reading.h"
#include "posix/file_replacing.h"

namespace GAMELAUNCHER {

std::string ReadCacheFileOrEmpty(const std::string& path) {
  std::string bytes;
  if (!posix::ReadWholeFile(path, bytes, kCacheFileLimitBytes)) return "";
  return bytes;
}

bool WriteOwnerOnlyFile(const std::string& path, const std::string& bytes) {
  // 0600 gives read and write to the owner alone.
  return posix::ReplaceFileWith(path, bytes, 0600);
}

}  // namespace GAMELAUNCHER

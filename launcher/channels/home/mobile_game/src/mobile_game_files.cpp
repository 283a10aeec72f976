/*
 * Reads and writes this channel's files by native path: a path that cannot be converted fails
 * both, an empty read counts as no file and leaves bytes unchanged, and writes go through
 * WriteOwnerOnlyFile.
 */
#include "channels/home/mobile_game/mobile_game_files.h"

#include "channels/page_login/owner_only_file.h"
#include "support/files/native_path.h"

namespace GAMELAUNCHER {

bool ReadMobileGameFile(const std::wstring& path, std::string& bytes) {
  const std::string native = NativePathOf(path);
  if (native.empty()) return false;
  std::string read = ReadCacheFileOrEmpty(native);
  if (read.empty()) return false;
  bytes = std::move(read);
  return true;
}

bool WriteMobileGameFile(const std::wstring& path, const std::string& bytes) {
  const std::string native = NativePathOf(path);
  return !native.empty() && WriteOwnerOnlyFile(native, bytes);
}

}  // namespace GAMELAUNCHER

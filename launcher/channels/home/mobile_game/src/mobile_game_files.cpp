#include "channels/home/mobile_game/mobile_game_files.h"

#include "channels/page_login/owner_only_file.h"
#include "posix/file_reading.h"
#include "support/files/file_reading.h"
#include "support/files/native_path.h"

namespace GAMELAUNCHER {

bool ReadMobileGameFile(const std::wstring& path, std::string& bytes) {
  const std::string native = NativePathOf(path);
  if (native.empty() || GetFileSize64(path) > static_cast<std::int64_t>(kMobileGameFileLimitBytes)) return false;
  std::string read;
  if (!posix::ReadWholeFile(native, read) || read.empty() || read.size() > kMobileGameFileLimitBytes) return false;
  bytes = std::move(read);
  return true;
}

bool WriteMobileGameFile(const std::wstring& path, const std::string& bytes) {
  const std::string native = NativePathOf(path);
  return !native.empty() && WriteOwnerOnlyFile(native, bytes);
}

}  // namespace GAMELAUNCHER

#include "channels/home/mobile_game/mobile_game_files.h"

#include <fstream>

#include "support/files/native_path.h"

namespace GAMELAUNCHER {

bool ReadMobileGameFile(const std::wstring& path, std::string& bytes) {
  const std::string native = NativePathOf(path);
  if (native.empty()) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::string read;
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    read.append(block, static_cast<std::size_t>(in.gcount()));
    if (read.size() > kMobileGameFileLimitBytes) return false;
  }
  if (read.empty()) return false;
  bytes = std::move(read);
  return true;
}

bool WriteMobileGameFile(const std::wstring& path, const std::string& bytes) {
  const std::string native = NativePathOf(path);
  if (native.empty()) return false;
  std::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace GAMELAUNCHER

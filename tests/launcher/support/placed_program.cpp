/*
 * Puts the running test executable, read from /proc/self/exe, at a path as a hard link, copying it
 * when linking fails.
 */
#include "placed_program.h"

#include <unistd.h>

#include <filesystem>

namespace GAMELAUNCHER {

void PlaceProgram(const std::string& path) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (link(self.c_str(), path.c_str()) != 0) std::filesystem::copy_file(self, path);
}

}  // namespace GAMELAUNCHER

/*
 * Puts a program at a given path, creating parent folders, by hard link when possible and by
 * copying otherwise; the one-argument form places the running test executable itself.
 */
#include "kit/placed_program.h"

#include <unistd.h>

#include <filesystem>

namespace kit {

void PlaceProgram(const std::string& program, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (link(program.c_str(), path.c_str()) != 0) std::filesystem::copy_file(program, path);
}

void PlaceProgram(const std::string& path) {
  PlaceProgram(std::filesystem::read_symlink("/proc/self/exe").string(), path);
}

}  // namespace kit

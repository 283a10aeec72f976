/*
 * Locates programs the way a launcher would. IsExecutableFile accepts only regular files that the
 * caller may execute. FindOnPath tries each PATH folder in order and returns the first match. A
 * name that is empty or contains a slash gets no result, and so does an unset PATH.
 */
#include "internal/process/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace win32_impl {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::string folders = path;
  size_t pos = 0;
  // Using <= visits the entry after a trailing colon as well; for example "/bin:" yields "/bin"
  // and then an empty entry.
  while (pos <= folders.size()) {
    size_t end = folders.find(':', pos);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(pos, end - pos);
    // Empty entries would mean the current folder; a launcher should not pick programs from there.
    if (!folder.empty() && IsExecutableFile(folder + "/" + name)) return folder + "/" + name;
    // After the last entry, pos goes past the string's size, which ends the loop.
    pos = end + 1;
  }
  return std::nullopt;
}

}  // namespace win32_impl

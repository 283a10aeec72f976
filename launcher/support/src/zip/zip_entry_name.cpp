/*
 * Refuses entry names that start with a slash or backslash, contain a colon, or have a part
 * between separators that is exactly '..'.
 */
#include "internal/zip_entry_name.h"

namespace GAMELAUNCHER {

bool IsSafeEntryName(const std::string& name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  if (name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    // This is an exact match, so a part such as '..a' is allowed.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace GAMELAUNCHER

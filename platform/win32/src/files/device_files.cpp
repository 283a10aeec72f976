/*
 * Small helpers that read text files and folder listings from the native file system and split
 * text at a separator; a file or folder that cannot be opened gives an empty result, not an error.
 */
#include "internal/files/device_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace win32_impl {

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const char* space = " \t\r\n\v\f";
  size_t first = line.find_first_not_of(space);
  // A line of only blanks, or a file that could not be read, gives ""; otherwise both ends are
  // trimmed, so "  sda\t" gives "sda".
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(space) - first + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return names;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  // Sorted by byte value, so callers get the same order whatever order readdir returns.
  std::sort(names.begin(), names.end());
  return names;
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  // Empty text gives no parts, but otherwise every separator yields one: "a,,b" gives "a", "",
  // "b", and "a," gives "a", "".
  if (text.empty()) return parts;
  size_t pos = 0;
  while (true) {
    size_t end = text.find(separator, pos);
    parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) return parts;
    pos = end + 1;
  }
}

}  // namespace win32_impl

/*
 * Reads and writes the record of the files the launcher installed in a folder, one relative path
 * per line, and uses it to judge whether a folder holds only foreign files. Reading refuses a
 * final link and caps the record's size. Lines that could name something outside the folder are
 * dropped. Writing adds the record's own name and ver.ini, sorts and de-duplicates the paths, then
 * replaces the file whole.
 */
#include "update/install/installed_files.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "posix/file_reading.h"
#include "posix/file_replacing.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

constexpr char kVersionFileName[] = "ver.ini";

// The record can be edited by anyone: a line that could name something outside the folder is not
// the launcher's.
bool StaysInside(const fs::path& relative) {
  const std::string text = relative.generic_string();
  // Backslashes and colons are refused outright, e.g. "C:x" or "a\..\b".
  if (text.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
      text.find_first_of("\\:") != std::string::npos) {
    return false;
  }
  // Any ".", ".." or empty name is refused, e.g. "a/../b" or "a/" (whose last name is empty).
  for (const fs::path& name : relative) {
    if (name.empty() || name == "." || name == "..") return false;
  }
  return true;
}

bool ReadRecord(const fs::path& folder, std::string& bytes) {
  return posix::ReadWholeFile((folder / kInstalledFilesName).string(), bytes, kInstalledFilesLimitBytes,
                              posix::FinalLink::kRefuse);
}

}  // namespace

// The record counts as present only when it can be read within the size limit.
bool HasInstalledFilesRecord(const fs::path& folder) {
  std::string bytes;
  return ReadRecord(folder, bytes);
}

std::vector<fs::path> ReadInstalledFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::string bytes;
  if (!ReadRecord(folder, bytes)) return files;
  // Splits at '\n'; the last line need not end with one, and start = end + 1 ends the loop.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    // A CRLF line ending loses its '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const fs::path file(line);
    if (StaysInside(file)) files.push_back(file);
  }
  return files;
}

bool WriteInstalledFiles(const fs::path& folder, std::vector<fs::path> files) {
  files.emplace_back(kInstalledFilesName);
  files.emplace_back(kVersionFileName);
  // Sorting first is needed because unique removes only adjacent duplicates.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  std::string record;
  for (const fs::path& file : files) record += file.generic_string() + '\n';
  return posix::ReplaceFileWith((folder / kInstalledFilesName).string(), record, 0644);
}

bool HoldsOnlyForeignFiles(const fs::path& folder) {
  std::error_code error;
  // A missing folder, an empty folder or a query error all give false, so an empty folder counts
  // as usable.
  if (!fs::is_directory(folder, error) || fs::is_empty(folder, error) || error) return false;
  // Either the record or anything named ver.ini, even a link, marks the folder as the game's.
  return !HasInstalledFilesRecord(folder) && !fs::exists(fs::symlink_status(folder / kVersionFileName, error));
}

}  // namespace GAMELAUNCHER

// The record of what installs put in a game folder: a file in that folder listing, one relative
// path a line, the files the launcher's installs placed there (ver.ini and the record itself among
// them). A full install replaces only these, so whatever else the folder holds (the player's own
// files, what the game wrote) stays. The record moves with the folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace GAMELAUNCHER {

inline constexpr char kInstalledFilesName[] = ".dvlauncher-installed";
// A record is a list of names: one larger than this was not written by an install.
inline constexpr std::size_t kInstalledFilesLimitBytes = 32 * 1024 * 1024;

// True when the folder holds a record that can be read whole: a regular file, not a link, within
// the limit. Anything else in its place (a link, a named pipe, a device, a larger file) was not
// written by an install, and the folder counts as having no record.
bool HasInstalledFilesRecord(const std::filesystem::path& folder);

// The paths the folder's record lists that name something inside the folder: relative, without
// "..", "." or empty names. Empty when there is no record that can be read whole.
std::vector<std::filesystem::path> ReadInstalledFiles(const std::filesystem::path& folder);

// Writes the folder's record (as a new file renamed over the old one): the files with the record
// and ver.ini added, each once.
bool WriteInstalledFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path> files);

// True when the folder holds something but neither a record nor a ver.ini: nothing in it is the
// launcher's. A folder installed before installs kept a record counts as the launcher's by its
// ver.ini.
bool HoldsOnlyForeignFiles(const std::filesystem::path& folder);

}  // namespace GAMELAUNCHER

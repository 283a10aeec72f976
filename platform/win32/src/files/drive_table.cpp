/*
 * Builds the drive table from an environment variable of semicolon-separated entries, with a
 * single C: drive at "/" when it is unset or empty. Every lookup re-reads the variable, so a
 * change counts at the next call. Broken entries are skipped, the first entry for a letter wins,
 * and drives are sorted by letter, then found by letter, by the deepest folder holding a native
 * path, or by a root such as "C:\".
 */
#include "internal/files/drive_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "posix/ascii_case.h"
#include "win32/drives.h"

namespace win32_impl {
namespace {

std::optional<UINT> KindOf(const std::string& word) {
  if (word == "fixed") return DRIVE_FIXED;
  if (word == "removable") return DRIVE_REMOVABLE;
  if (word == "remote") return DRIVE_REMOTE;
  if (word == "cdrom") return DRIVE_CDROM;
  if (word == "ramdisk") return DRIVE_RAMDISK;
  return std::nullopt;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "L:=folder[,option...]"; nothing for a broken entry.
std::optional<Drive> ParseEntry(const std::string& entry) {
  // At least one character must follow "=", so "C:=/" is the shortest valid entry.
  if (entry.size() < 4 || entry[1] != ':' || entry[2] != '=' || !IsAsciiLetter(static_cast<wchar_t>(entry[0]))) {
    return std::nullopt;
  }
  Drive drive;
  drive.letter = posix::AsciiUpper(static_cast<wchar_t>(entry[0]));
  drive.type = DRIVE_FIXED;
  std::istringstream parts(entry.substr(3));
  std::getline(parts, drive.folder, ',');
  // The folder must be absolute; trailing slashes are trimmed but "/" stays, so "D:=/mnt/d/" gives
  // "/mnt/d".
  if (drive.folder.empty() || drive.folder[0] != '/') return std::nullopt;
  while (drive.folder.size() > 1 && drive.folder.back() == '/') drive.folder.pop_back();
  for (std::string option; std::getline(parts, option, ',');) {
    if (option == "remote-storage") {
      drive.remoteStorage = true;
    } else if (auto kind = KindOf(option)) {
      drive.type = *kind;
    } else {
      // An unknown option makes the whole entry invalid rather than being ignored.
      return std::nullopt;
    }
  }
  return drive;
}

// A prefix test on whole components: "/mnt/d" holds "/mnt/d" and "/mnt/d/x" but not "/mnt/dx"; "/"
// holds every absolute path.
bool FolderHolds(const std::string& folder, const std::string& path) {
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::vector<Drive> DriveTable() {
  const char* variable = std::getenv(kDrivesVariable);
  std::string text = variable && *variable ? variable : "C:=/";
  std::vector<Drive> drives;
  std::istringstream entries(text);
  for (std::string entry; std::getline(entries, entry, ';');) {
    auto drive = ParseEntry(entry);
    bool known =
        drive && std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == drive->letter; });
    if (drive && !known) drives.push_back(*drive);
  }
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  return drives;
}

std::optional<Drive> FindDrive(wchar_t letter) {
  for (const Drive& drive : DriveTable()) {
    if (drive.letter == posix::AsciiUpper(letter)) return drive;
  }
  return std::nullopt;
}

std::optional<Drive> DriveOfNativePath(const std::string& path) {
  std::optional<Drive> best;
  for (const Drive& drive : DriveTable()) {
    // The longest holding folder wins, so with C:=/ and D:=/mnt/d the path /mnt/d/x belongs to D.
    if (FolderHolds(drive.folder, path) && (!best || drive.folder.size() > best->folder.size())) best = drive;
  }
  return best;
}

std::optional<Drive> DriveOfRoot(const wchar_t* root) {
  // A null root means the drive of the current working folder.
  if (!root) {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return std::nullopt;
    return DriveOfNativePath(buffer);
  }
  std::wstring text(root);
  // Only "L:" or "L:" followed by one separator is a root; longer paths give no drive.
  bool isRoot = (text.size() == 2 || (text.size() == 3 && (text[2] == L'\\' || text[2] == L'/'))) &&
                IsAsciiLetter(text[0]) && text[1] == L':';
  if (!isRoot) return std::nullopt;
  return FindDrive(text[0]);
}

}  // namespace win32_impl

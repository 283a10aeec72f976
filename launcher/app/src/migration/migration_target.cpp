/*
 * Derives the game's folder names and the target of a migration, and reports the free space on a
 * path's drive, counting only fixed local drives.
 */
#include "core/app/migration/migration_target.h"

#include "support/files/file_reading.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
  // Strictly longer: a text that equals the suffix does not count as ending with it.
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::wstring MigrationFolderName(const std::wstring& folderName, const std::string& sguid) {
  // An empty configured name falls back to "dvgame_" followed by the sguid.
  return folderName.empty() ? L"dvgame_" + Utf8ToWide(sguid) : folderName;
}

std::wstring MigrationTarget(const std::wstring& chosen, const std::wstring& name) {
  // Example with name "Foo": "D:/G/Foo/game/" is kept, "D:/G/Foo/" becomes "D:/G/Foo/game/", and
  // "D:/G/" becomes "D:/G/Foo/game/".
  if (EndsWith(chosen, name + L"/game/")) return chosen;
  if (EndsWith(chosen, name + L"/")) return chosen + L"game/";
  return chosen + name + L"/game/";
}

uint64_t GetFixedDriveFreeBytes(const std::wstring& path) {
  if (path.size() < 3) return 0;
  // The first three characters are taken as the drive root, such as "D:\".
  const std::wstring root = path.substr(0, 3);
  if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) return 0;
  DWORD flags = 0;
  // If the volume information cannot be read, the drive is still counted by its free bytes.
  if (GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
      (flags & FILE_SUPPORTS_REMOTE_STORAGE) != 0) {
    return 0;
  }
  return GetDiskFreeBytes(root);
}

}  // namespace GAMELAUNCHER

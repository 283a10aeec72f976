/*
 * Answers the drive and volume queries from the drive table, where each drive is a native folder.
 * Free space, the serial and the volume flags come from statvfs on that folder, and the
 * file-system name from the deepest mount above it in /proc/self/mountinfo. A drive whose folder
 * is missing reports ERROR_NOT_READY, and the volume name is always empty.
 */
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "internal/files/drive_table.h"
#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/text/utf.h"
#include "win32/drives.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Mount points in /proc/self/mountinfo write blanks and backslashes as octal escapes.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded; any other backslash is kept as
    // it is.
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      // Three octal digits become one byte: "\101" gives 1*64 + 0*8 + 1 = 65.
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool MountHolds(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return true;
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The type of the file system mounted deepest above the folder ("" when unknown).
std::string FileSystemTypeOf(const std::string& folder) {
  char resolved[PATH_MAX];
  // Symbolic links are resolved so the path compares with real mount points; if that fails the
  // folder is used unchanged.
  std::string path = realpath(folder.c_str(), resolved) ? resolved : folder;
  std::ifstream mounts("/proc/self/mountinfo");
  std::string best;
  size_t bestLength = 0;
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint;
    // The fields are the id, parent id, device, root and mount point; the type is the first field
    // after " - ".
    fields >> id >> parent >> device >> root >> mountPoint;
    size_t separator = line.find(" - ");
    if (separator == std::string::npos) continue;
    std::istringstream tail(line.substr(separator + 3));
    std::string type;
    tail >> type;
    mountPoint = Unescape(mountPoint);
    // With >=, the last of equally long matching mount points decides the type.
    if (MountHolds(mountPoint, path) && mountPoint.size() >= bestLength) {
      best = type;
      bestLength = mountPoint.size();
    }
  }
  return best;
}

// A drive whose folder is missing acts as a drive without media.
bool DriveNotReady(const Drive& drive) {
  struct stat status {};
  return stat(drive.folder.c_str(), &status) != 0;
}

bool FillName(const std::wstring& name, LPWSTR buffer, DWORD size) {
  // A null buffer means the name is not wanted, which counts as success; otherwise there must be
  // room for the terminator.
  if (!buffer) return true;
  if (size < name.size() + 1) return false;
  name.copy(buffer, name.size());
  buffer[name.size()] = L'\0';
  return true;
}

}  // namespace

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer) {
  std::wstring list;
  for (const Drive& drive : DriveTable()) {
    list += drive.letter;
    // Each entry is "L:/" and a NUL, and the list ends with one more NUL: two drives need 9
    // characters.
    list += L":/";
    list += L'\0';
  }
  auto needed = static_cast<DWORD>(list.size() + 1);
  // A missing or short buffer gets the needed size with the final NUL; success returns the length
  // without it, 8 for two drives.
  if (!buffer || bufferLength < needed) return needed;
  list.copy(buffer, list.size());
  buffer[list.size()] = L'\0';
  return needed - 1;
}

UINT GetDriveTypeW(LPCWSTR rootPathName) {
  auto drive = DriveOfRoot(rootPathName);
  return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes) {
  // Without a directory, the current working folder is measured.
  std::string path = ".";
  if (directoryName) {
    if (!NativePath(directoryName, path)) return FALSE;
    std::wstring text(directoryName);
    // A path on a drive whose folder is missing fails as not ready before the folder itself is
    // examined.
    if (StartsWithDriveLetter(text) && DriveNotReady(*FindDrive(text[0]))) return Fail(ERROR_NOT_READY);
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return FailWith(errno, path);
  if (!S_ISDIR(status.st_mode)) return Fail(ERROR_DIRECTORY);
  struct statvfs volume {};
  if (statvfs(path.c_str(), &volume) != 0) return FailWith(errno, path);
  // Block counts are scaled by the fragment size; f_bavail counts blocks free to unprivileged
  // users, f_bfree all free blocks.
  ULONGLONG unit = volume.f_frsize;
  if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = volume.f_bavail * unit;
  if (totalNumberOfBytes) totalNumberOfBytes->QuadPart = volume.f_blocks * unit;
  if (totalNumberOfFreeBytes) totalNumberOfFreeBytes->QuadPart = volume.f_bfree * unit;
  return TRUE;
}

BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize) {
  auto drive = DriveOfRoot(rootPathName);
  if (!drive) {
    // A drive-letter path whose letter is not in the table is not found; anything else that is not
    // a bare root gives ERROR_DIR_NOT_ROOT.
    bool unknownLetter = rootPathName && StartsWithDriveLetter(rootPathName) && !FindDrive(rootPathName[0]);
    return Fail(unknownLetter ? ERROR_PATH_NOT_FOUND : ERROR_DIR_NOT_ROOT);
  }
  if (DriveNotReady(*drive)) return Fail(ERROR_NOT_READY);
  struct statvfs volume {};
  if (statvfs(drive->folder.c_str(), &volume) != 0) return FailWith(errno, drive->folder);
  if (!FillName(L"", volumeNameBuffer, volumeNameSize) ||
      !FillName(FromUtf8(FileSystemTypeOf(drive->folder)), fileSystemNameBuffer, fileSystemNameSize)) {
    return Fail(ERROR_BAD_LENGTH);
  }
  // The low 32 bits of the file-system id serve as the serial number.
  if (volumeSerialNumber) *volumeSerialNumber = static_cast<DWORD>(volume.f_fsid & 0xFFFFFFFF);
  if (maximumComponentLength) *maximumComponentLength = static_cast<DWORD>(volume.f_namemax);
  if (fileSystemFlags) {
    // Volumes report case-sensitive search, case-preserved names and Unicode names; read-only
    // mounts and drives with the remote-storage option add their flags.
    DWORD flags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    if (volume.f_flag & ST_RDONLY) flags |= FILE_READ_ONLY_VOLUME;
    if (drive->remoteStorage) flags |= FILE_SUPPORTS_REMOTE_STORAGE;
    *fileSystemFlags = flags;
  }
  return TRUE;
}

/*
 * Lists physical drives, each with a serial and a removable flag, from the sysfs block disks. When
 * sysfs has no serial, the serial comes from udev data. DV_WIN32_DISKS can instead give a
 * semicolon-separated list of serials. OpenDevice maps a device path of the form prefix, then
 * "physicaldriveN" in any case, to the Nth drive in that list and hands out a handle for it.
 */
#include "internal/system/physical_drives.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "internal/files/device_files.h"
#include "internal/files/file_errors.h"
#include "internal/process/elevation.h"
#include "internal/system/block_disks.h"
#include "internal/text/utf.h"
#include "win32/device_io.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// Reads the udev record named "b<major>:<minor>", so disk 8:0 is read from udevRoot + "/b8:0".
// Returns the value of the first ID_SERIAL_SHORT line, or "" when there is none.
std::string UdevSerial(const std::string& udevRoot, unsigned major, unsigned minor) {
  const std::string key = "E:ID_SERIAL_SHORT=";
  for (const std::string& line : ReadLines(udevRoot + "/b" + std::to_string(major) + ":" + std::to_string(minor))) {
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  }
  return "";
}

// The text up to its first zero byte: a serial is a C string in the answer.
std::string AsCText(const std::string& text) { return std::string(text.c_str()); }

}  // namespace

std::vector<PhysicalDrive> ReadPhysicalDrives(const std::string& blockRoot, const std::string& udevRoot) {
  std::vector<PhysicalDrive> drives;
  for (const BlockDisk& disk : ListBlockDisks(blockRoot)) {
    // The sysfs serial is preferred; udev is read only when it is empty.
    const std::string serial = disk.serial.empty() ? UdevSerial(udevRoot, disk.major, disk.minor) : disk.serial;
    // A drive counts as removable only when that file's first line is exactly "1".
    drives.push_back(PhysicalDrive{AsCText(serial), ReadFirstLine(disk.folder + "/removable") == "1"});
  }
  return drives;
}

std::vector<PhysicalDrive> PhysicalDrives() {
  const char* given = std::getenv("DV_WIN32_DISKS");
  if (!given) return ReadPhysicalDrives("/sys/block", "/run/udev/data");
  std::vector<PhysicalDrive> drives;
  // Each entry of the override is a serial, and every such drive is reported as not removable.
  for (const std::string& serial : SplitList(given, ';')) drives.push_back(PhysicalDrive{AsCText(serial), false});
  return drives;
}

bool IsDeviceName(const wchar_t* name) {
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // Accepts any mix of slashes, such as "\\.\" or "//./". The && chain stops at the first
  // mismatch, including the terminator, so a short string is never read past its end.
  return name && separator(name[0]) && separator(name[1]) && name[2] == L'.' && separator(name[3]);
}

// Expects a name that passed IsDeviceName, since it skips the first four characters without
// checking.
HANDLE OpenDevice(const wchar_t* name, DWORD desiredAccess, DWORD creationDisposition) {
  const std::wstring prefix = L"physicaldrive";
  // The name is passed through FoldCase and then compared with a lowercase prefix, so
  // "PhysicalDrive0" and "PHYSICALDRIVE0" both match.
  std::wstring device = FoldCase(name + 4);
  std::wstring number = device.compare(0, prefix.size(), prefix) == 0 ? device.substr(prefix.size()) : L"";
  // One to three digits are required: "physicaldrive" or "physicaldrive1a" is not found, while
  // "physicaldrive01" gives index 1.
  bool numbered =
      !number.empty() && number.size() <= 3 && number.find_first_not_of(L"0123456789") == std::wstring::npos;
  std::vector<PhysicalDrive> drives = numbered ? PhysicalDrives() : std::vector<PhysicalDrive>();
  size_t index = numbered ? std::wcstoul(number.c_str(), nullptr, 10) : 0;
  // The checks run in a fixed order: an unknown drive is reported before a wrong disposition, and
  // that before missing elevation.
  if (!numbered || index >= drives.size()) {
    Fail(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (creationDisposition != OPEN_EXISTING) {
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Read or write access needs elevation, while zero access, as used for queries, is allowed for
  // anyone.
  if ((desiredAccess & (GENERIC_READ | GENERIC_WRITE)) && !IsElevated(geteuid())) {
    Fail(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // The last error is cleared on success.
  SetLastError(ERROR_SUCCESS);
  return AddHandle(std::make_shared<PhysicalDriveObject>(drives[index]));
}

}  // namespace win32_impl

// The machine's physical drives as "\\.\PhysicalDriveN" names them (see win32/device_io.h), and
// the object behind an open drive handle.
#pragma once

#include <string>
#include <vector>

#include "internal/kernel/handle_table.h"
#include "win32/types.h"

namespace win32_impl {

struct PhysicalDrive {
  std::string serial;  // "" when the drive tells none
  bool removable = false;
};

// The whole disks under blockRoot (/sys/block) in device-number order. The serial is the
// device's "serial" file, else the block device's own, else ID_SERIAL_SHORT of the udev
// database under udevRoot (/run/udev/data).
std::vector<PhysicalDrive> ReadPhysicalDrives(const std::string& blockRoot, const std::string& udevRoot);
// DV_WIN32_DISKS when it is set, else the machine's drives.
std::vector<PhysicalDrive> PhysicalDrives();

class PhysicalDriveObject : public HandleObject {
 public:
  explicit PhysicalDriveObject(PhysicalDrive drive) : drive_(std::move(drive)) {}
  const PhysicalDrive& drive() const { return drive_; }

 private:
  PhysicalDrive drive_;
};

// True for "\\.\" names (either separator), which name devices rather than files.
bool IsDeviceName(const wchar_t* name);
// CreateFileW of a device name: a drive handle, or INVALID_HANDLE_VALUE with the last error set.
HANDLE OpenDevice(const wchar_t* name, DWORD desiredAccess, DWORD creationDisposition);

}  // namespace win32_impl

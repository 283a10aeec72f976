// The whole disks of a /sys/block folder that stand on hardware, as the physical drives and the
// WMI disk drives both see them.
#pragma once

#include <string>
#include <vector>

namespace win32_impl {

struct BlockDisk {
  std::string name;    // "sda"
  std::string folder;  // the disk's folder under the root
  unsigned major = 0;
  unsigned minor = 0;
  std::string serial;  // the device's "serial" file, else the block device's own; "" when neither
};

// Optical drives and disks without a device left out, in device-number order: the order in which
// "\\.\PhysicalDriveN" numbers them.
std::vector<BlockDisk> ListBlockDisks(const std::string& root);

}  // namespace win32_impl

/*
 * Lists the block devices under a sysfs-style folder. It skips names starting with "sr" and
 * entries without a device link. It reads each device's major:minor numbers from its dev file and
 * its serial from device/serial, falling back to serial. The result is sorted by device number.
 */
#include "internal/system/block_disks.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "internal/files/device_files.h"

namespace win32_impl {

std::vector<BlockDisk> ListBlockDisks(const std::string& root) {
  std::vector<BlockDisk> disks;
  for (const std::string& name : ListFolder(root)) {
    BlockDisk disk;
    disk.name = name;
    disk.folder = root + "/" + name;
    if (name.compare(0, 2, "sr") == 0 || !PathExists(disk.folder + "/device")) continue;  // optical, or no hardware
    // An entry whose dev file does not parse as two numbers, such as "8:0", is dropped.
    if (std::sscanf(ReadFirstLine(disk.folder + "/dev").c_str(), "%u:%u", &disk.major, &disk.minor) != 2) continue;
    disk.serial = ReadFirstLine(disk.folder + "/device/serial");
    // The serial may still be empty after both reads; callers must allow for that.
    if (disk.serial.empty()) disk.serial = ReadFirstLine(disk.folder + "/serial");
    disks.push_back(std::move(disk));
  }
  // Sorting by major then minor makes the order independent of how the folder listing comes back.
  std::sort(disks.begin(), disks.end(), [](const BlockDisk& a, const BlockDisk& b) {
    return std::tie(a.major, a.minor) < std::tie(b.major, b.minor);
  });
  return disks;
}

}  // namespace win32_impl

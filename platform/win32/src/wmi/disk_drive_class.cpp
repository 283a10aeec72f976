// Win32_DiskDrive: the whole disks of /sys/block that stand on hardware, in device-number order as
// the physical drives are numbered.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "internal/files/device_files.h"
#include "internal/system/block_disks.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"

namespace win32_impl {
namespace {

std::optional<std::uint64_t> SizeBytes(const std::string& sectors) {
  if (sectors.empty() || sectors.size() > 15 || sectors.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  std::uint64_t count = std::strtoull(sectors.c_str(), nullptr, 10);
  if (count == 0) return std::nullopt;  // no medium
  return count * 512;                   // the kernel counts 512-byte sectors whatever the device's own
}

std::string DeviceId(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return "BLOCK\\" + name;
}

}  // namespace

std::vector<WmiObject> DiskDriveObjects() {
  std::vector<WmiObject> objects;
  for (const BlockDisk& disk : ListBlockDisks(BlockFolder())) {
    objects.push_back({
        TextProperty(L"Caption", ReadFirstLine(disk.folder + "/device/model")),
        TextProperty(L"PNPDeviceID", DeviceId(disk.name)),
        TextProperty(L"SerialNumber", disk.serial),
        Uint64Property(L"Size", SizeBytes(ReadFirstLine(disk.folder + "/size"))),
    });
  }
  return objects;
}

}  // namespace win32_impl

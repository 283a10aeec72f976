// Win32_DiskDrive: the whole disks of /sys/block that stand on hardware, in device-number order as
// the physical drives are numbered.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "internal/files/device_files.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"

namespace win32_impl {
namespace {

struct Disk {
  unsigned major = 0;
  unsigned minor = 0;
  WmiObject object;
};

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
  std::string root = BlockFolder();
  std::vector<Disk> disks;
  for (const std::string& name : ListFolder(root)) {
    std::string folder = root + "/" + name;
    if (name.compare(0, 2, "sr") == 0 || !PathExists(folder + "/device")) continue;  // optical, or no hardware
    Disk disk;
    if (std::sscanf(ReadFirstLine(folder + "/dev").c_str(), "%u:%u", &disk.major, &disk.minor) != 2) continue;
    std::string serial = ReadFirstLine(folder + "/device/serial");
    if (serial.empty()) serial = ReadFirstLine(folder + "/serial");
    disk.object = {
        TextProperty(L"Caption", ReadFirstLine(folder + "/device/model")),
        TextProperty(L"PNPDeviceID", DeviceId(name)),
        TextProperty(L"SerialNumber", serial),
        Uint64Property(L"Size", SizeBytes(ReadFirstLine(folder + "/size"))),
    };
    disks.push_back(std::move(disk));
  }
  std::sort(disks.begin(), disks.end(),
            [](const Disk& a, const Disk& b) { return std::tie(a.major, a.minor) < std::tie(b.major, b.minor); });
  std::vector<WmiObject> objects;
  for (Disk& disk : disks) objects.push_back(std::move(disk.object));
  return objects;
}

}  // namespace win32_impl

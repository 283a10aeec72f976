/*
 * Gives the machine paths the WMI classes read, each of which an environment variable can replace;
 * for example, DV_WIN32_BLOCK set to another folder makes the disk listing read it instead of
 * /sys/block.
 */
#include "internal/wmi/fact_sources.h"

#include <cstdlib>

namespace win32_impl {
namespace {

std::string SettingOr(const char* setting, const char* machinePath) {
  const char* given = std::getenv(setting);
  // The variable is read on every call, so a change takes effect at the next query.
  return given ? given : machinePath;
}

}  // namespace

std::string DmiIdFolder() { return SettingOr("DV_WIN32_DMI_ID", "/sys/class/dmi/id"); }
std::string DmiEntriesFolder() { return SettingOr("DV_WIN32_DMI_ENTRIES", "/sys/firmware/dmi/entries"); }
std::string CpuinfoFile() { return SettingOr("DV_WIN32_CPUINFO", "/proc/cpuinfo"); }
std::string CpuSysfsFolder() { return SettingOr("DV_WIN32_CPU_SYSFS", "/sys/devices/system/cpu"); }
std::string BlockFolder() { return SettingOr("DV_WIN32_BLOCK", "/sys/block"); }
std::string OsReleaseFile() { return SettingOr("DV_WIN32_OS_RELEASE", "/etc/os-release"); }

}  // namespace win32_impl

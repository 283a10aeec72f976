// Where the WMI classes read the machine's facts: the system's files, or for tests the folder or
// file that a setting names instead (see win32/wbem.h).
#pragma once

#include <string>

namespace win32_impl {

std::string DmiIdFolder();       // DV_WIN32_DMI_ID, else /sys/class/dmi/id
std::string DmiEntriesFolder();  // DV_WIN32_DMI_ENTRIES, else /sys/firmware/dmi/entries
std::string CpuinfoFile();       // DV_WIN32_CPUINFO, else /proc/cpuinfo
std::string CpuSysfsFolder();    // DV_WIN32_CPU_SYSFS, else /sys/devices/system/cpu
std::string BlockFolder();       // DV_WIN32_BLOCK, else /sys/block
std::string OsReleaseFile();     // DV_WIN32_OS_RELEASE, else /etc/os-release

}  // namespace win32_impl

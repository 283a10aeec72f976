// The machine facts the hardware report sends: one record per WMI class, read property by
// property, and the aggregate of what the report needs. Texts are the properties as WMI gives
// them; a property that is absent or of another type leaves its field as it was (empty or 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

struct BiosInfo {  // Win32_BIOS
  std::wstring manufacturer;
  std::wstring releaseDate;
  std::wstring serialNumber;
};

struct BaseBoardInfo {  // Win32_BaseBoard
  std::wstring name;
  std::wstring manufacturer;
  std::wstring product;
  std::wstring version;
  std::wstring serialNumber;
};

struct ComputerSystemInfo {  // Win32_ComputerSystem
  std::wstring manufacturer;
  std::wstring model;
  std::int32_t systemType = 0;  // PCSystemType: 2 mobile, 0 unspecified, others desktop-like
};

struct DiskDriveInfo {  // Win32_DiskDrive
  std::wstring caption;
  std::wstring deviceId;
  std::wstring serialNumber;
  std::uint64_t sizeGb = 0;  // whole GiB, rounded down
};

struct OsInfo {  // Win32_OperatingSystem
  std::wstring caption;
  std::wstring buildNumber;
  std::wstring version;
  std::wstring installDate;
  std::wstring architecture;
  std::wstring registeredUser;
  std::wstring serialNumber;
};

struct MemoryModuleInfo {  // Win32_PhysicalMemory
  std::wstring name;
  std::wstring manufacturer;
  std::wstring serialNumber;
  std::int32_t speed = 0;
  std::uint64_t capacityGb = 0;  // whole GiB, rounded down
};

struct ProcessorInfo {  // Win32_Processor
  std::wstring name;
  std::wstring description;
  std::wstring manufacturer;
  std::int32_t cores = 0;
  std::int32_t logicalProcessors = 0;
  std::int32_t threads = 0;
  double clockGhz = 0;  // MaxClockSpeed / 1000
};

struct VideoControllerInfo {  // Win32_VideoController
  std::wstring name;
  std::wstring deviceId;
  std::uint32_t adapterRamBytes = 0;
};

struct NetworkAdapterInfo {  // Win32_NetworkAdapter
  std::wstring name;
  std::wstring description;
  std::wstring manufacturer;
  std::wstring macAddress;
  std::wstring adapterType;
};

struct HardwareInfo {
  std::wstring manufacturer;
  std::wstring model;
  std::int32_t systemType = 0;
  bool touchDevice = false;
  OsInfo os;
  std::vector<VideoControllerInfo> videoControllers;
  std::vector<MONITORINFO> monitors;  // largest first
  std::vector<DiskDriveInfo> diskDrives;
  std::uint64_t totalDiskGb = 0;  // the drives' whole GiB summed
  std::uint64_t freeDiskMb = 0;
  std::uint64_t totalMemoryGb = 0;  // the modules' whole GiB summed
  std::vector<MemoryModuleInfo> memoryModules;
  std::vector<ProcessorInfo> processors;
};

}  // namespace GAMELAUNCHER

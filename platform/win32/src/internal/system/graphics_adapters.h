// The machine's graphics adapters, or those of DV_WIN32_GPUS (see win32/dxgi.h).
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

struct GraphicsAdapter {
  std::string description;  // UTF-8
  UINT vendorId = 0;
  UINT deviceId = 0;
  UINT subSysId = 0;
  UINT revision = 0;
  ULONGLONG dedicatedMemory = 0;  // bytes
};

// The PCI display devices of the cards under drmRoot (/sys/class/drm), named from the first of
// the PCI id databases that can be read.
std::vector<GraphicsAdapter> ReadGraphicsAdapters(const std::string& drmRoot,
                                                  const std::vector<std::string>& pciIdFiles);
// The setting's adapters when it is set, else the machine's.
std::vector<GraphicsAdapter> GraphicsAdapters();

}  // namespace win32_impl

// The graphics adapters of the machine.
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

struct GpuInfo {
  std::string description;  // in the ANSI code page
  int dedicatedMemoryMb = 0;
};

// Appends one record per adapter of the DXGI factory, in adapter order; -1 when the factory
// cannot be created, else 0.
int GetGpuList(std::vector<GpuInfo>& gpus);

}  // namespace GAMELAUNCHER

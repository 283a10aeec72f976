// The free space of the fixed drives.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

// MiB free to the caller on the fixed drives among the first 20 drive letters, summed in whole
// KiB per drive, then rounded down to MiB. Other kinds of drives add nothing, nor does a drive
// whose query fails.
std::uint64_t GetFreeDiskMb();

}  // namespace GAMELAUNCHER

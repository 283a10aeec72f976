// The size and speed texts of the download progress lines.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// "%0.2fMB", or "%0.2fGB" above 1024 MB, computed in single precision.
std::wstring FormatSizeText(std::int64_t bytes);
// "%.1f%s/S" with the unit "G", "M", "KB" or "BYTE"; each unit starts strictly above the one below.
std::string FormatSpeedText(const double& bytesPerSecond);

}  // namespace GAMELAUNCHER

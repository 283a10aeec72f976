// The unit of a size given in GiB.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// *out = "GB" when *sizeGb is at least 1.0; otherwise "MB", and *sizeGb is multiplied by 1024.
// Returns *out.
std::wstring& SizeUnitText(std::wstring* out, float* sizeGb);

}  // namespace GAMELAUNCHER

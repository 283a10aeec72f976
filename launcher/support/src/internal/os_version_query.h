// The platform's version query as the launcher asks it: the extended record first, then the
// basic one.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// False when both queries fail; extended tells whether the extended record (with the product
// type) was filled.
bool QueryOsVersion(OSVERSIONINFOEXW& info, bool& extended);

}  // namespace GAMELAUNCHER

// The display monitors for the hardware report.
#pragma once

#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

// Every monitor's MONITORINFO (the basic record), largest monitor rectangle first (equal areas in
// no set order). Writes three lines per monitor to the standard output: its flags, width and
// height.
std::vector<MONITORINFO> GetMonitors();

}  // namespace GAMELAUNCHER

// The program-start reports (80002) a launcher run sent to the collection service stand-in.
#pragma once

#include <string>
#include <vector>

#include "kit/services_process.h"

namespace GAMELAUNCHER {

// "label|number|value" (extra_1, extra_2, extra_3) of each 80002 record posted to /collect, in
// order.
std::vector<std::string> ProgramStartReports(const kit::ServicesProcess& services);

}  // namespace GAMELAUNCHER

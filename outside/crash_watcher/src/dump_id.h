// Names of dumps: a random GUID text, lower case, 36 characters ("1b4e28ba-2fa1-41d2-883f-0016d3cca427").
#pragma once

#include <string>

namespace crash_watcher {

std::string NewDumpId();

}  // namespace crash_watcher

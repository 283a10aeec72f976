// The monitors of the display setting (see win32/display.h).
#pragma once

#include <string>
#include <vector>

#include "win32/rect.h"

namespace win32_impl {

struct Monitor {
  RECT bounds{};
  RECT work{};
};

// Primary first; never empty.
std::vector<Monitor> DisplayMonitors();
// The setting's text; false when it breaks the rules.
bool ParseDisplaySetting(const std::string& text, std::vector<Monitor>& monitors);

}  // namespace win32_impl

// The monitors of the display setting (see win32/display.h).
#pragma once

#include <string>
#include <vector>

#include "win32/rect.h"

namespace win32_impl {

struct Monitor {
  RECT bounds{};
  RECT work{};
  // The display mode in pixels; differs from the size of bounds when the display is scaled.
  LONG modeWidth = 0;
  LONG modeHeight = 0;
};

// Primary first; never empty.
std::vector<Monitor> DisplayMonitors();
// The setting's text; false when it breaks the rules.
bool ParseDisplaySetting(const std::string& text, std::vector<Monitor>& monitors);

// The device name of the monitor at index, "\\.\DISPLAY1" for the first.
std::wstring MonitorDeviceName(size_t index);
// The index of the monitor a device name stands for (without ASCII case); false for a name that
// is none of the count monitors.
bool MonitorOfDevice(const std::wstring& device, size_t count, size_t& index);

}  // namespace win32_impl

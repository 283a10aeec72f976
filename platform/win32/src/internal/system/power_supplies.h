// The power status from the power supplies of the kernel, or from DV_WIN32_POWER (see
// win32/power_status.h).
#pragma once

#include <string>

#include "win32/power_status.h"

namespace win32_impl {

// From the supplies under root (/sys/class/power_supply).
SYSTEM_POWER_STATUS ReadPowerSupplies(const std::string& root);
// False when the setting breaks the rules.
bool ParsePowerSetting(const std::string& text, SYSTEM_POWER_STATUS& status);

}  // namespace win32_impl

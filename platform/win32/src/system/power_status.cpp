/*
 * Fills a Windows power status from DV_WIN32_POWER, or from the power supplies under /sys when
 * that variable is unset or fails to parse.
 */
#include "win32/power_status.h"

#include <cstdlib>

#include "internal/files/file_errors.h"
#include "internal/system/power_supplies.h"
#include "win32/error.h"

using namespace win32_impl;

BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS status) {
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  const char* given = std::getenv("DV_WIN32_POWER");
  if (!given || !ParsePowerSetting(given, *status)) *status = ReadPowerSupplies("/sys/class/power_supply");
  return TRUE;
}

/*
 * EnumDisplaySettingsW reports only the current mode of a layout monitor: its mode size rather
 * than its bounds, 32 bits per pixel and 60 Hz. A null device name selects monitor 0.
 */
#include "win32/display_settings.h"

#include <string>
#include <vector>

#include "internal/user/display_layout.h"
#include "win32/error.h"

namespace {

constexpr DWORD kBitsPerPixel = 32;
constexpr DWORD kFrequency = 60;

}  // namespace

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, LPDEVMODEW devMode) {
  std::vector<win32_impl::Monitor> monitors = win32_impl::DisplayMonitors();
  size_t index = 0;
  // Any other modeNum, a wrong dmSize or an unknown device name fails with
  // ERROR_INVALID_PARAMETER, leaving devMode untouched.
  if (!devMode || devMode->dmSize != sizeof(DEVMODEW) || modeNum != ENUM_CURRENT_SETTINGS ||
      (deviceName && !win32_impl::MonitorOfDevice(deviceName, monitors.size(), index))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const win32_impl::Monitor& monitor = monitors[index];
  *devMode = DEVMODEW{};
  devMode->dmSize = sizeof(DEVMODEW);
  std::wstring device = win32_impl::MonitorDeviceName(index);
  // copy writes no terminator; the struct was zeroed just before and at most CCHDEVICENAME - 1
  // characters go in, so the name stays terminated.
  device.copy(devMode->dmDeviceName, CCHDEVICENAME - 1);
  devMode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  devMode->dmBitsPerPel = kBitsPerPixel;
  devMode->dmPelsWidth = static_cast<DWORD>(monitor.modeWidth);
  devMode->dmPelsHeight = static_cast<DWORD>(monitor.modeHeight);
  devMode->dmDisplayFrequency = kFrequency;
  return TRUE;
}

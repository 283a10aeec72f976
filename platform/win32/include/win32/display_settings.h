// The display mode of a monitor: its size in pixels, from the display setting (win32/display.h),
// which may differ from the monitor's size on the virtual screen when the display is scaled.
// Each monitor has one mode, its current one; modes cannot be changed.
#pragma once

#include "win32/display.h"
#include "win32/types.h"

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

// The device-mode block with the fields of a display mode that the launcher reads; the printer
// and colour-management fields of the Windows block are left out.
struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;  // sizeof(DEVMODEW), set by the caller
  WORD dmDriverExtra;
  DWORD dmFields;  // the DM_* flags of the fields filled in
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency;
};
using LPDEVMODEW = DEVMODEW*;

// deviceName: a monitor's device name (MONITORINFOEXW::szDevice), or null for the primary one.
// Only ENUM_CURRENT_SETTINGS is served. Fills the device name, the size in pixels, 32 bits per
// pixel and 60 Hz. A bad dmSize or mode number, or a device that is no monitor, fails with
// ERROR_INVALID_PARAMETER.
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, LPDEVMODEW devMode);

// The display: screen size, monitors and their work areas. There is no screen here, so the
// display is a setting: DV_WIN32_DISPLAY lists the monitors separated by ';', each
// "WIDTHxHEIGHT[=MODEWIDTHxMODEHEIGHT][@X,Y][/TASKBAR]": its size on the virtual screen, its
// display mode in pixels when the display is scaled (default: the size; see
// win32/display_settings.h), its top-left corner on the virtual screen (default 0,0) and the
// height of the task bar along its bottom edge (default 40), which the work area leaves out. The
// first monitor is the primary one and must stand at 0,0. Unset or broken, the display is one
// 1920x1080 monitor with a 40-pixel task bar.
#pragma once

#include "win32/message.h"  // POINT, CALLBACK
#include "win32/rect.h"
#include "win32/types.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;
struct HDC__;
using HDC = HDC__*;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The primary monitor's width or height; 0 for any other index.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 0x0030;

// Only SPI_GETWORKAREA (the primary monitor's work area into the RECT at pvParam); any other
// action fails with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

constexpr DWORD MONITOR_DEFAULTTONULL = 0x00000000;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 0x00000001;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 0x00000002;
constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[CCHDEVICENAME];  // "\\.\DISPLAY1", ...
};

// The monitor that holds the largest part of the window (its rectangle on the screen); for a
// window on none, the flags choose: null, the primary or the nearest monitor. Null with
// ERROR_INVALID_WINDOW_HANDLE for a handle that is no window.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// cbSize: sizeof(MONITORINFO) or sizeof(MONITORINFOEXW). A handle of a monitor that the setting no
// longer lists fails with ERROR_INVALID_MONITOR_HANDLE.
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);

using MONITORENUMPROC = BOOL(CALLBACK*)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);
// Calls back for each monitor, primary first, with its rectangle (cut to clip when given) until
// the callback returns FALSE. There are no device contexts: dc must be null.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);

/*
 * Answers monitor and screen queries from the list DisplayMonitors returns, treating its first
 * entry as the primary monitor. Monitor handles are encoded positions in that list, so a handle
 * names the same monitor only while the list keeps its order. MonitorFromWindow moves a window
 * into screen coordinates by adding each parent's origin, then picks the monitor it overlaps most,
 * falling back by flag to the primary, the nearest or none. GetSystemMetrics and
 * SystemParametersInfoW report only the primary's size and work area.
 */
#include "win32/display.h"

#include <algorithm>
#include <string>
#include <vector>

#include "internal/user/display_layout.h"
#include "win32/error.h"
#include "win32/window.h"

using win32_impl::DisplayMonitors;
using win32_impl::Monitor;

namespace {

// Monitor handles are their place in the list, counted from 1 and kept far from null.
constexpr ULONG_PTR kFirstMonitor = 0x10001;

// Index 0 gives 0x10001 and index 2 gives 0x10003.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(kFirstMonitor + index); }

bool IndexOf(HMONITOR monitor, size_t count, size_t& index) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(monitor);
  // Values below the base, including null, and values past the end of the list both fail.
  if (value < kFirstMonitor || value - kFirstMonitor >= count) return false;
  index = value - kFirstMonitor;
  return true;
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) {
  out =
      RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Touching or disjoint rectangles give false; out still holds the clipped edges.
  return out.left < out.right && out.top < out.bottom;
}

// Squared gap between edges, widened to avoid overflow; overlapping rectangles give 0, and a gap
// of 30 across and 40 down gives 2500.
long long Distance(const RECT& a, const RECT& b) {
  long long dx =
      std::max<long long>({0, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
  long long dy =
      std::max<long long>({0, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

HMONITOR MonitorFromScreenRect(const RECT& rect, DWORD flags) {
  std::vector<Monitor> monitors = DisplayMonitors();
  long long bestArea = 0;
  size_t best = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT common{};
    if (!Intersect(rect, monitors[i].bounds, common)) continue;
    long long area = static_cast<long long>(common.right - common.left) * (common.bottom - common.top);
    // Strictly greater, so on a tie the earlier monitor wins.
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (bestArea > 0) return HandleOf(best);
  // With no overlap, MONITOR_DEFAULTTOPRIMARY gives index 0 and any flag other than
  // MONITOR_DEFAULTTONEAREST gives null.
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  // best is still 0 here, so the search starts from the primary and ties keep the earlier monitor.
  for (size_t i = 1; i < monitors.size(); ++i) {
    if (Distance(rect, monitors[i].bounds) < Distance(rect, monitors[best].bounds)) best = i;
  }
  return HandleOf(best);
}

// A window's rectangle on the screen: a child's is given in its parent's coordinates.
bool ScreenRectOf(HWND hwnd, RECT& rect) {
  if (!GetWindowRect(hwnd, &rect)) return false;
  HWND current = hwnd;
  // Climbs while the current window has WS_CHILD, stopping at the first parent that is missing or
  // whose rectangle cannot be read.
  while ((static_cast<DWORD>(GetWindowLongW(current, GWL_STYLE)) & WS_CHILD) != 0) {
    HWND parent = GetParent(current);
    RECT parentRect{};
    if (!parent || !GetWindowRect(parent, &parentRect)) break;
    rect.left += parentRect.left;
    rect.right += parentRect.left;
    rect.top += parentRect.top;
    rect.bottom += parentRect.top;
    current = parent;
  }
  return true;
}

}  // namespace

int GetSystemMetrics(int index) {
  RECT primary = DisplayMonitors().front().bounds;
  switch (index) {
    case SM_CXSCREEN:
      return primary.right - primary.left;
    case SM_CYSCREEN:
      return primary.bottom - primary.top;
    // Every other metric reads as 0.
    default:
      return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID pvParam, UINT) {
  // Only SPI_GETWORKAREA is handled; the other two arguments are ignored.
  if (action != SPI_GETWORKAREA || !pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *static_cast<RECT*>(pvParam) = DisplayMonitors().front().work;
  return TRUE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect{};
  if (!ScreenRectOf(hwnd, rect)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // An empty window still stands somewhere: count its corner as one pixel.
  if (rect.right <= rect.left) rect.right = rect.left + 1;
  if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
  return MonitorFromScreenRect(rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  // cbSize chooses plain or extended info; any other size fails.
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<Monitor> monitors = DisplayMonitors();
  size_t index = 0;
  if (!IndexOf(monitor, monitors.size(), index)) {
    SetLastError(ERROR_INVALID_MONITOR_HANDLE);
    return FALSE;
  }
  info->rcMonitor = monitors[index].bounds;
  info->rcWork = monitors[index].work;
  // The first monitor in the list is the only one flagged primary.
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    std::wstring device = win32_impl::MonitorDeviceName(index);
    auto* extended = static_cast<MONITORINFOEXW*>(info);
    // The device name is cut to CCHDEVICENAME - 1 characters so the terminator always fits.
    device.copy(extended->szDevice, CCHDEVICENAME - 1);
    extended->szDevice[std::min<size_t>(device.size(), CCHDEVICENAME - 1)] = L'\0';
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
  // Only a null dc is supported.
  if (dc || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<Monitor> monitors = DisplayMonitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT rect = monitors[i].bounds;
    // With a clip, monitors outside it are skipped and the callback gets the overlap rather than
    // the full bounds.
    if (clip && !Intersect(rect, *clip, rect)) continue;
    // A FALSE from the callback stops enumeration, yet the call still returns TRUE.
    if (!callback(HandleOf(i), nullptr, &rect, data)) break;
  }
  return TRUE;
}

/*
 * Lists the display monitors with their rectangles, sorted from the largest area to the smallest.
 * EnumDisplayMonitors calls AddMonitor for each monitor, passing the vector's address in the data
 * argument. Each monitor whose info can be read is printed to standard output and appended.
 */
#include "report/sysinfo/monitors.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace GAMELAUNCHER {
namespace {

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Width times height in 32-bit arithmetic, wrapping as the original's did.
std::int32_t Area(const MONITORINFO& info) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Width(info.rcMonitor)) *
                                   static_cast<std::uint32_t>(Height(info.rcMonitor)));
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    std::cout << "is MONITORINFOF_PRIMARY:" << info.dwFlags << "\n"
              << "width:" << Width(info.rcMonitor) << "\n"
              << "height" << Height(info.rcMonitor) << "\n";
    reinterpret_cast<std::vector<MONITORINFO>*>(data)->push_back(info);
  }
  // Returning TRUE keeps the enumeration going even when one monitor's info cannot be read.
  return TRUE;
}

}  // namespace

std::vector<MONITORINFO> GetMonitors() {
  std::vector<MONITORINFO> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  // std::sort is not stable, so monitors of equal area may come out in any order.
  std::sort(monitors.begin(), monitors.end(),
            [](const MONITORINFO& a, const MONITORINFO& b) { return Area(a) > Area(b); });
  return monitors;
}

}  // namespace GAMELAUNCHER

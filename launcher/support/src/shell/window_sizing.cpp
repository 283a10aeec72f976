/*
 * Picks window sizes from the work area, screen metrics or the primary display mode, returning
 * pairs packed with width in the low 32 bits and height in the high 32.
 */
#include "support/shell/window_sizing.h"

#include <algorithm>

namespace GAMELAUNCHER {
namespace {

constexpr LONG kMaxFitWidth = 1280;
constexpr LONG kWindowWidth = 1252;
constexpr LONG kWindowHeight = 700;
constexpr LONG kMediumWidth = 1024;
constexpr LONG kMediumHeight = 600;
constexpr LONG kSmallDisplayWidth = 800;
constexpr float kAspectRatio = 1.7885715f;  // 1252 / 700

RECT WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

std::uint64_t PackSize(LONG width, LONG height) {
  // Each half goes through uint32 first so a negative value cannot spill into the other; example:
  // 1252 × 700 packs as (700 << 32) | 1252.
  return static_cast<std::uint32_t>(width) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) << 32);
}

// The current mode of a display (null: the primary one); a zeroed mode when it cannot be read.
DEVMODEW CurrentMode(const wchar_t* device) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode)) mode = DEVMODEW{};
  return mode;
}

}  // namespace

BOOL FitWindowToWorkArea(HWND window) {
  const RECT area = WorkArea();
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  // Example: a 1920 × 1040 work area gives 1280 × 850; a height of 768 gives 700.
  const LONG newHeight = height > 1300 ? 1000 : height >= 900 ? 850 : std::min(height, kWindowHeight);
  return SetWindowPos(window, nullptr, 0, 0, std::min(width, kMaxFitWidth), newHeight, SWP_NOMOVE | SWP_NOZORDER);
}

std::uint64_t GetWorkAreaClampedSize() {
  const RECT area = WorkArea();
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  // Example: 1366 × 728 gives 1252 × 700, while 1024 × 600 stays as is.
  return PackSize(width < 1280 ? width : kWindowWidth, height < kWindowHeight ? height : kWindowHeight);
}

int GetScreenSize(int* cx, int* cy) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (cx) *cx = width;
  if (cy) *cy = height;
  // The height doubles as the return value.
  return height;
}

std::uint64_t GetPreferredWindowSize() {
  const LONG width = static_cast<LONG>(CurrentMode(nullptr).dmPelsWidth);
  if (width > kMediumWidth) return PackSize(kWindowWidth, kWindowHeight);
  if (width > kSmallDisplayWidth) return PackSize(kMediumWidth, kMediumHeight);
  // Example: an 800-pixel mode gives 800 × 447; an unreadable mode gives 0 × 0.
  return PackSize(width, static_cast<LONG>(static_cast<float>(width) / kAspectRatio));
}

double GetDisplayScale() {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTONEAREST), &info)) return 0.0;
  const LONG width = info.rcMonitor.right - info.rcMonitor.left;
  const DWORD pixels = CurrentMode(info.szDevice).dmPelsWidth;
  // Example: a 3840-pixel mode over a 2560-wide monitor rectangle gives 1.5; failure gives 0.
  return width > 0 ? static_cast<double>(pixels) / width : 0.0;
}

}  // namespace GAMELAUNCHER

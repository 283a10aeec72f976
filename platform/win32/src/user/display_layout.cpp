/*
 * Reads the monitor layout from a setting of entries separated by ';', each "WxH", then optionally
 * "=MWxMH" for the mode size, "@X,Y" for the position and "/T" for the taskbar height, in that
 * order. Each entry becomes a Monitor whose work area is its bounds with the taskbar taken off the
 * bottom. DisplayMonitors uses DV_WIN32_DISPLAY and falls back to a single 1920x1080 monitor when
 * it is unset or rejected. Monitor i is named "\\.\DISPLAY" followed by i+1, and names are matched
 * after case folding.
 */
#include "internal/user/display_layout.h"

#include <cstdio>
#include <cstdlib>

#include "internal/text/utf.h"

namespace win32_impl {
namespace {

constexpr LONG kLargest = 65536;
constexpr LONG kDefaultTaskBar = 40;
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\DISPLAY";

// Example "1920x1080=1280x720@1920,0/48": bounds {1920,0,3840,1080}, work bottom 1032, mode
// 1280x720. The mode defaults to the size, the position to 0,0 and the taskbar to 40. Leftover
// characters fail, and the taskbar must be less than the height.
bool ParseMonitor(const std::string& text, Monitor& monitor) {
  long width = 0, height = 0, x = 0, y = 0, taskBar = kDefaultTaskBar;
  int used = 0;
  if (std::sscanf(text.c_str(), "%ldx%ld%n", &width, &height, &used) != 2) return false;
  long modeWidth = width, modeHeight = height;
  const char* rest = text.c_str() + used;
  if (*rest == '=') {
    int more = 0;
    if (std::sscanf(rest + 1, "%ldx%ld%n", &modeWidth, &modeHeight, &more) != 2) return false;
    rest += 1 + more;
  }
  if (*rest == '@') {
    int more = 0;
    if (std::sscanf(rest + 1, "%ld,%ld%n", &x, &y, &more) != 2) return false;
    rest += 1 + more;
  }
  if (*rest == '/') {
    int more = 0;
    if (std::sscanf(rest + 1, "%ld%n", &taskBar, &more) != 1) return false;
    rest += 1 + more;
  }
  if (*rest != '\0' || width <= 0 || height <= 0 || width > kLargest || height > kLargest || taskBar < 0 ||
      taskBar >= height || x < -kLargest || x > kLargest || y < -kLargest || y > kLargest || modeWidth <= 0 ||
      modeHeight <= 0 || modeWidth > kLargest || modeHeight > kLargest) {
    return false;
  }
  monitor.bounds =
      RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width), static_cast<LONG>(y + height)};
  monitor.work = monitor.bounds;
  monitor.work.bottom -= static_cast<LONG>(taskBar);
  monitor.modeWidth = static_cast<LONG>(modeWidth);
  monitor.modeHeight = static_cast<LONG>(modeHeight);
  return true;
}

}  // namespace

bool ParseDisplaySetting(const std::string& text, std::vector<Monitor>& monitors) {
  monitors.clear();
  size_t pos = 0;
  // The loop runs while pos <= size, so empty text or a trailing ';' yields an empty piece, which
  // ParseMonitor rejects. "1920x1080;" therefore fails as a whole.
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    Monitor monitor;
    if (!ParseMonitor(text.substr(pos, end - pos), monitor)) return false;
    monitors.push_back(monitor);
    pos = end + 1;
  }
  // The first monitor must sit at 0,0 for the whole setting to be accepted.
  return !monitors.empty() && monitors[0].bounds.left == 0 && monitors[0].bounds.top == 0;
}

std::vector<Monitor> DisplayMonitors() {
  std::vector<Monitor> monitors;
  const char* setting = std::getenv("DV_WIN32_DISPLAY");
  if (setting && ParseDisplaySetting(setting, monitors)) return monitors;
  // The fallback string always parses, so the result has exactly one monitor.
  ParseDisplaySetting("1920x1080", monitors);
  return monitors;
}

std::wstring MonitorDeviceName(size_t index) { return kDevicePrefix + std::to_wstring(index + 1); }

bool MonitorOfDevice(const std::wstring& device, size_t count, size_t& index) {
  for (size_t i = 0; i < count; ++i) {
    if (FoldCase(device) == FoldCase(MonitorDeviceName(i))) {
      index = i;
      return true;
    }
  }
  return false;
}

}  // namespace win32_impl

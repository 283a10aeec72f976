/*
 * Checks the monitor layout read from DV_WIN32_DISPLAY: by default one 1920x1080 monitor with 40
 * pixels taken from its work area; otherwise several monitors with positions and work-area strips,
 * enumerated, described and matched to windows. Collect records each monitor and rectangle into
 * the Enumerated record passed as LPARAM.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The monitors and their rectangles are collected in matching order. stopAfter is the count at
// which Collect ends the enumeration.
struct Enumerated {
  std::vector<HMONITOR> monitors;
  std::vector<RECT> rects;
  size_t stopAfter = 100;
};

BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
  auto* seen = reinterpret_cast<Enumerated*>(data);
  seen->monitors.push_back(monitor);
  seen->rects.push_back(*rect);
  // FALSE stops the enumeration once stopAfter monitors are seen. With stopAfter 1, the size
  // becomes 1 on the first call and 1 < 1 ends it.
  return seen->monitors.size() < seen->stopAfter;
}

TEST(Display, DefaultIsOneFullHdMonitorWithATaskBar) {
  kit::TempWorld world;
  unsetenv("DV_WIN32_DISPLAY");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  // A metric index the code does not know gives 0.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The default work area is 1080 - 40 = 1040 high.
  EXPECT_TRUE(SameRect(work, RECT{0, 0, 1920, 1040}));
  // An action the code does not know makes SystemParametersInfoW fail.
  EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &work, 0));

  // Each malformed value, including an empty one or a trailing ";", falls back to the default 1920
  // width.
  for (const char* broken : {"", "1920", "0x1080", "800x600@10,0", "800x600/600", "800x600;", "800x600@1,2,3"}) {
    world.SetEnv("DV_WIN32_DISPLAY", broken);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920) << broken;
  }
}

TEST(Display, SeveralMonitors) {
  kit::TempWorld world;
  // The primary is 1366x768 with a 48-pixel strip. The second is 2560x1440 at (1366,-200) with a
  // strip of 0.
  world.SetEnv("DV_WIN32_DISPLAY", "1366x768/48;2560x1440@1366,-200/0");
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The work area is 768 - 48 = 720 high.
  EXPECT_TRUE(SameRect(work, RECT{0, 0, 1366, 720}));

  Enumerated seen;
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&seen)));
  ASSERT_EQ(seen.monitors.size(), 2u);
  // The second monitor's rectangle is 1366 + 2560 = 3926 by -200 + 1440 = 1240.
  EXPECT_TRUE(SameRect(seen.rects[1], RECT{1366, -200, 3926, 1240}));

  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(seen.monitors[0], &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_TRUE(SameRect(info.rcWork, RECT{0, 0, 1366, 720}));
  MONITORINFOEXW extended{};
  extended.cbSize = sizeof extended;
  ASSERT_TRUE(GetMonitorInfoW(seen.monitors[1], &extended));
  // Only the primary carries MONITORINFOF_PRIMARY.
  EXPECT_EQ(extended.dwFlags, 0u);
  // A strip of 0 makes the work area equal to the whole monitor.
  EXPECT_TRUE(SameRect(extended.rcWork, extended.rcMonitor));
  EXPECT_STREQ(extended.szDevice, L"\\\\.\\DISPLAY2");

  Enumerated first;
  first.stopAfter = 1;
  EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.monitors.size(), 1u);
  Enumerated clipped;
  RECT clip{2000, 0, 2100, 50};
  // The clip rectangle lies only inside the second monitor, which starts at x 1366, so only that
  // monitor is reported, with the clip rectangle as its part.
  EnumDisplayMonitors(nullptr, &clip, Collect, reinterpret_cast<LPARAM>(&clipped));
  ASSERT_EQ(clipped.monitors.size(), 1u);
  EXPECT_EQ(clipped.monitors[0], seen.monitors[1]);
  EXPECT_TRUE(SameRect(clipped.rects[0], clip));
  // A non-null device context is refused.
  EXPECT_FALSE(EnumDisplayMonitors(reinterpret_cast<HDC>(1), nullptr, Collect, 0));

  world.SetEnv("DV_WIN32_DISPLAY", "1024x768");
  // After the setting drops to one monitor, the old second handle no longer resolves and fails
  // with ERROR_INVALID_MONITOR_HANDLE.
  EXPECT_FALSE(GetMonitorInfoW(seen.monitors[1], &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MONITOR_HANDLE);
  // A cbSize of 12 fits neither info record, so the call fails.
  info.cbSize = 12;
  EXPECT_FALSE(GetMonitorInfoW(seen.monitors[0], &info));
}

TEST(Display, MonitorOfAWindow) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DISPLAY", "1920x1080;1920x1080@1920,0");
  // The window spans x 1800 to 2200: 120 pixels on the first monitor and 280 on the second, so the
  // larger overlap picks the second.
  HWND window = kit::CreatePlainWindow(WS_POPUP, 1800, 100, 400, 300);
  ASSERT_NE(window, nullptr);
  Enumerated seen;
  EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&seen));
  ASSERT_EQ(seen.monitors.size(), 2u);
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), seen.monitors[1]);

  struct Case {
    int x;
    DWORD flags;
    HMONITOR expected;
  } cases[] = {
      {100, MONITOR_DEFAULTTONULL, seen.monitors[0]},      {5000, MONITOR_DEFAULTTONULL, nullptr},
      {5000, MONITOR_DEFAULTTOPRIMARY, seen.monitors[0]},  {5000, MONITOR_DEFAULTTONEAREST, seen.monitors[1]},
      {-3000, MONITOR_DEFAULTTONEAREST, seen.monitors[0]},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MoveWindow(window, c.x, 100, 400, 300, FALSE));
    EXPECT_EQ(MonitorFromWindow(window, c.flags), c.expected) << c.x << " " << c.flags;
  }
  DestroyWindow(window);
  // A destroyed window gives null even with MONITOR_DEFAULTTOPRIMARY, and sets
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

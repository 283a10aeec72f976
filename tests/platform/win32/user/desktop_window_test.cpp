/*
 * Checks the desktop window: it takes the size of the primary monitor from DV_WIN32_DISPLAY,
 * reports class "#32769" and no thread or process, and is left out of window enumeration and
 * lookup and refuses changes. TopLevelWindows gathers the handles EnumWindows reports, and
 * MakeWindow makes a small visible popup with a given owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) {
        // The vector's address travels through the LPARAM. Returning TRUE keeps the enumeration
        // going to the end.
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

HWND MakeWindow(HWND owner) { return kit::CreatePlainWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, owner); }

TEST(DesktopWindow, IsThePrimaryScreenOfNoProcess) {
  kit::TempWorld world;
  // Two monitors: the primary is 1280x720 at the origin and the second is 1920x1080 at x 1280.
  world.SetEnv("DV_WIN32_DISPLAY", "1280x720;1920x1080@1280,0");
  HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, nullptr);
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_TRUE(IsWindowVisible(desktop));
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(desktop, &rect));
  // Only the primary counts, so the rectangle ends at 1280x720 and not at the 3200-wide span of
  // both monitors.
  EXPECT_EQ(rect.right, 1280);
  EXPECT_EQ(rect.bottom, 720);
  wchar_t name[16] = {};
  // The count is the 6 characters copied, without the terminator.
  EXPECT_EQ(GetClassNameW(desktop, name, 16), 6);
  EXPECT_STREQ(name, L"#32769");
  // The 99 is overwritten with 0, which shows that the call writes a process id of 0 and also
  // returns thread 0.
  DWORD process = 99;
  EXPECT_EQ(GetWindowThreadProcessId(desktop, &process), 0u);
  EXPECT_EQ(process, 0u);

  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(desktop, MONITOR_DEFAULTTONEAREST), &info));
  // The desktop's monitor is the primary one.
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

  // It follows the display setting.
  world.SetEnv("DV_WIN32_DISPLAY", "1600x900");
  // The same handle reports the new 1600-wide setting, so the rectangle is worked out from the
  // setting on each call.
  ASSERT_TRUE(GetWindowRect(desktop, &rect));
  EXPECT_EQ(rect.right, 1600);
}

TEST(DesktopWindow, StaysOutOfTheWindowsOfTheSession) {
  kit::TempWorld world;
  HWND desktop = GetDesktopWindow();
  // Owned by the desktop means owned by no window.
  HWND window = MakeWindow(desktop);
  ASSERT_NE(window, nullptr);
  // A window given the desktop as its owner has no owner and no parent.
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(window), nullptr);
  const std::vector<HWND> windows = TopLevelWindows();
  EXPECT_TRUE(Contains(windows, window));
  // The new window is enumerated, but the desktop itself is not.
  EXPECT_FALSE(Contains(windows, desktop));
  // Looking up the desktop's class name finds nothing.
  EXPECT_EQ(FindWindowW(L"#32769", nullptr), nullptr);

  // Destroying the desktop is refused with ERROR_ACCESS_DENIED. Moving it, bringing it forward and
  // posting to it fail as well.
  EXPECT_FALSE(DestroyWindow(desktop));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetWindowPos(desktop, HWND_TOP, 0, 0, 10, 10, 0));
  EXPECT_FALSE(SetForegroundWindow(desktop));
  EXPECT_FALSE(PostMessageW(desktop, WM_NULL, 0, 0));
  EXPECT_EQ(SendMessageW(desktop, WM_GETTEXTLENGTH, 0, 0), 0);
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(desktop, &rect));
  // The refused SetWindowPos did not shrink it to 10 pixels, and the handle is still a window.
  EXPECT_EQ(rect.right, 1920);
  EXPECT_TRUE(IsWindow(desktop));
  DestroyWindow(window);
}

}  // namespace

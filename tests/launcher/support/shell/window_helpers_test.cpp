/*
 * Tests the window helpers on real windows from kit::CreatePlainWindow: bringing a window to the
 * front, visibility and user-data queries, finding a process's windows, and sizing against the
 * work area. ZOrder lists top-level windows front first through EnumWindows, to check what is on
 * top. The window_owner child mode lets a second process own a window until the test writes a
 * release file. The sizing test sets DV_WIN32_DISPLAY per case to change the reported monitor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/shell/process_windows.h"
#include "support/shell/window_front.h"
#include "support/shell/window_sizing.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Every window starts at (10, 20) with size 300x200; the sizing test relies on left staying 10.
HWND MakeWindow(DWORD style, HWND owner = nullptr) { return kit::CreatePlainWindow(style, 10, 20, 300, 200, owner); }

bool Topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The top-level windows of the session, front to back.
std::vector<HWND> ZOrder() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) {
        // The vector travels through the LPARAM; returning TRUE keeps the enumeration going to the
        // last window.
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// A process with one visible window, until args[0] exists.
KIT_CHILD_MODE(window_owner) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  if (!window) return 1;
  // Waits at most 30 seconds for the release file, so the child ends even if the test never writes
  // it.
  kit::WaitForFile(args.at(0), std::chrono::seconds(30));
  DestroyWindow(window);
  return 0;
}

class WindowHelpersTest : public testing::Test {
 protected:
  kit::TempWorld world_;
};

TEST_F(WindowHelpersTest, BringWindowToFrontRestoresShowsAndRaises) {
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW);
  // Minimized, then hidden, with another window raised above, so restoring, showing and raising
  // are all needed.
  ShowWindow(window, SW_MINIMIZE);
  ShowWindow(window, SW_HIDE);
  BringWindowToTop(other);
  ASSERT_TRUE(IsIconic(window));

  // With false the window is raised but not made topmost; the call with true below sets topmost.
  EXPECT_TRUE(BringWindowToFront(window, false));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(Topmost(window));
  EXPECT_EQ(ZOrder().front(), window) << "above the other normal windows";

  BringWindowToTop(other);
  EXPECT_TRUE(BringWindowToFront(window, true));
  EXPECT_TRUE(Topmost(window));
  EXPECT_EQ(ZOrder().front(), window);
  DestroyWindow(window);
  DestroyWindow(other);
}

TEST_F(WindowHelpersTest, VisibilityAndUserData) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, owner);
  HWND hidden = MakeWindow(WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(IsTopLevelVisible(owner), 1);
  EXPECT_EQ(IsTopLevelVisible(owned), 0);
  EXPECT_EQ(IsTopLevelVisible(hidden), 0);
  EXPECT_EQ(HasVisibleStyle(owner), 1);
  EXPECT_EQ(HasVisibleStyle(hidden), 0);

  // A preset error shows SetWindowUserData clears the last error, so the returned previous value
  // of 0 is not mistaken for failure. The next call returns 41.
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetWindowUserData(owner, 41), 0);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(SetWindowUserData(owner, 42), 41);
  // An object pointer comes back whole, not cut to 32 bits.
  int object = 0;
  // LONG_PTR holds a full pointer, so the value read back equals the address on 64-bit builds.
  SetWindowUserData(owner, reinterpret_cast<LONG_PTR>(&object));
  EXPECT_EQ(GetWindowLongPtrW(owner, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&object));
  for (HWND window : {owned, hidden, owner}) DestroyWindow(window);
}

TEST_F(WindowHelpersTest, FindProcessWindowsTakesTheVisibleUnownedOne) {
  const DWORD self = GetCurrentProcessId();
  // Process id 0 yields no windows.
  EXPECT_TRUE(FindProcessWindows(0, nullptr, L"", L"").empty());

  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW);  // hidden
  HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, owner);
  EXPECT_TRUE(FindProcessWindows(self, nullptr, L"", L"").empty()) << "only an owned dialog is visible";

  HWND main = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(FindProcessWindows(self, nullptr, L"", L""), std::vector<HWND>{main});
  // A stop flag that is already set makes the search return nothing.
  const std::atomic<bool> stopped{true};
  EXPECT_TRUE(FindProcessWindows(self, &stopped, L"", L"").empty());
  for (HWND window : {dialog, owner, main}) DestroyWindow(window);

  // Another process's window.
  const std::string release = world_.Path("release");
  kit::ChildProcess child = kit::ChildProcess::StartMode("window_owner", {release});
  std::vector<HWND> found;
  // The child creates its window on its own schedule, so the search is retried until it sees the
  // window.
  EXPECT_TRUE(kit::WaitUntil([&] {
    found = FindProcessWindows(static_cast<DWORD>(child.pid()), nullptr, L"", L"");
    return !found.empty();
  }));
  EXPECT_EQ(found.size(), 1u);
  // Writing the release file lets the child destroy its window and exit with 0.
  world_.WriteFile("release", "");
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(WindowHelpersTest, SizesFromTheWorkArea) {
  struct Case {
    const char* display;  // work area = the monitor less a 40-pixel task bar
    LONG fitWidth, fitHeight;
    std::uint32_t clampedWidth, clampedHeight;
  };
  // Each case gives the display, the size FitWindowToWorkArea should give, and the pair
  // GetWorkAreaClampedSize should report. The 1024 and 1279 wide displays give their own width as
  // the clamped width, and the wider ones give 1252.
  const Case cases[] = {
      {"1366x768/40", 1280, 700, 1252, 700},   {"1920x1080/40", 1280, 850, 1252, 700},
      {"2560x1440/40", 1280, 1000, 1252, 700}, {"1024x778/40", 1024, 700, 1024, 700},
      {"1279x600/40", 1279, 560, 1279, 560},   {"1280x740/40", 1280, 700, 1252, 700},
  };
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  for (const Case& c : cases) {
    world_.SetEnv("DV_WIN32_DISPLAY", c.display);
    ASSERT_TRUE(FitWindowToWorkArea(window)) << c.display;
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 10) << c.display << ": not moved";
    EXPECT_EQ(rect.right - rect.left, c.fitWidth) << c.display;
    EXPECT_EQ(rect.bottom - rect.top, c.fitHeight) << c.display;
    // The width is in the low 32 bits and the height in the high 32 bits.
    const std::uint64_t clamped = GetWorkAreaClampedSize();
    EXPECT_EQ(static_cast<std::uint32_t>(clamped), c.clampedWidth) << c.display;
    EXPECT_EQ(static_cast<std::uint32_t>(clamped >> 32), c.clampedHeight) << c.display;
  }
  DestroyWindow(window);

  world_.SetEnv("DV_WIN32_DISPLAY", "1600x900");
  int width = 0;
  int height = 0;
  // The call returns 900, the height, and also fills both outputs.
  EXPECT_EQ(GetScreenSize(&width, &height), 900);
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 900);
}

}  // namespace
}  // namespace GAMELAUNCHER

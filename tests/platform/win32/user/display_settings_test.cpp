/*
 * Checks EnumDisplaySettingsW: the current mode of each monitor, including a scaled monitor whose
 * mode size differs from its size on the virtual screen, and refusals for bad devices, mode
 * numbers, record sizes and broken display settings. EmptyMode returns a zeroed DEVMODEW with
 * dmSize set, which every accepted call needs.
 */
#include <gtest/gtest.h>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

DEVMODEW EmptyMode() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  return mode;
}

TEST(DisplaySettings, CurrentModeOfEachMonitor) {
  kit::TempWorld world;
  // The primary monitor is scaled: 1536 wide on the virtual screen, 1920 pixels in its mode.
  world.SetEnv("DV_WIN32_DISPLAY", "1536x864=1920x1080/40;2560x1440@1536,0");
  // Screen metrics use the virtual size of 1536, while the mode below reports the 1920 pixels
  // given after "=".
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1536);

  DEVMODEW mode = EmptyMode();
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1920u);
  EXPECT_EQ(mode.dmPelsHeight, 1080u);
  // A depth of 32 bits is reported although the setting names none.
  EXPECT_EQ(mode.dmBitsPerPel, 32u);
  EXPECT_EQ(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT), DM_PELSWIDTH | DM_PELSHEIGHT);
  // With a null device name the primary is used, and it is named DISPLAY1.
  EXPECT_STREQ(mode.dmDeviceName, L"\\\\.\\DISPLAY1");

  // The device name of GetMonitorInfoW, with any case.
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTONEAREST), &info));
  mode = EmptyMode();
  // The szDevice name from GetMonitorInfoW is accepted as the device.
  ASSERT_TRUE(EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1920u);
  mode = EmptyMode();
  // The lower-case "display2" still selects the second monitor.
  ASSERT_TRUE(EnumDisplaySettingsW(L"\\\\.\\display2", ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 2560u);
  EXPECT_EQ(mode.dmPelsHeight, 1440u);
}

TEST(DisplaySettings, Refusals) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DISPLAY", "1280x720");
  struct Case {
    const wchar_t* device;
    DWORD modeNum;
    // The refused cases are DISPLAY2 when there is only one monitor, a name without the "\\.\"
    // prefix, a mode number other than ENUM_CURRENT_SETTINGS, and a record size of 0.
    WORD size;
  } const cases[] = {
      {L"\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, sizeof(DEVMODEW)},
      {L"DISPLAY1", ENUM_CURRENT_SETTINGS, sizeof(DEVMODEW)},
      {nullptr, 0, sizeof(DEVMODEW)},
      {nullptr, ENUM_CURRENT_SETTINGS, 0},
  };
  for (const Case& c : cases) {
    DEVMODEW mode{};
    mode.dmSize = c.size;
    // Clearing the error first makes sure that ERROR_INVALID_PARAMETER comes from this call.
    SetLastError(0);
    EXPECT_FALSE(EnumDisplaySettingsW(c.device, c.modeNum, &mode));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A refused call leaves the record unfilled.
    EXPECT_EQ(mode.dmPelsWidth, 0u);
  }
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, nullptr));

  // A broken mode breaks the whole setting, as any other broken part does.
  for (const char* broken : {"800x600=", "800x600=0x600", "800x600=1024", "800x600@0,0=1024x768"}) {
    // Each broken value makes the whole setting fall back to the default display, so the mode is
    // 1920 wide.
    world.SetEnv("DV_WIN32_DISPLAY", broken);
    DEVMODEW mode = EmptyMode();
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1920u) << broken;
  }
}

}  // namespace

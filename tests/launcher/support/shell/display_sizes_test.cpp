/*
 * Tests window sizing and display scale against displays described in the DV_WIN32_DISPLAY
 * environment variable, set for each case. A description lists monitors separated by ";", each as
 * a size, optionally "=" a pixel mode and "@" an offset.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/temp_world.h"
#include "support/shell/window_sizing.h"

namespace GAMELAUNCHER {
namespace {

TEST(DisplaySizesTest, PreferredWindowSizeFollowsTheDisplayModesWidth) {
  kit::TempWorld world;
  struct Case {
    const char* display;
    std::uint32_t width, height;
  } const cases[] = {
      {"800x600", 800, 447},
      {"640x480", 640, 357},
      {"801x600", 1024, 600},
      {"1024x768", 1024, 600},
      {"1025x768", 1252, 700},
      {"1280x720", 1252, 700},
      // The mode in pixels counts, not the size on the virtual screen.
      {"1280x720=800x450", 800, 447},
  };
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_DISPLAY", c.display);
    // The width is packed into the low 32 bits and the height into the high 32 bits.
    const std::uint64_t size = GetPreferredWindowSize();
    EXPECT_EQ(static_cast<std::uint32_t>(size), c.width) << c.display;
    EXPECT_EQ(static_cast<std::uint32_t>(size >> 32), c.height) << c.display;
  }
}

TEST(DisplaySizesTest, DisplayScaleOfThePrimaryMonitor) {
  kit::TempWorld world;
  struct Case {
    const char* display;
    double scale;
  } const cases[] = {
      {"1920x1080", 1.0},
      {"1536x864=1920x1080", 1.25},
      {"1280x720=2560x1440;1920x1080@1280,0", 2.0},
      {"1920x1080;1280x720=2560x1440@1920,0", 1.0},
  };
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_DISPLAY", c.display);
    EXPECT_DOUBLE_EQ(GetDisplayScale(), c.scale) << c.display;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

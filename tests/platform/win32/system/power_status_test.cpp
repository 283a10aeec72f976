// The power status from the kernel's power supplies and from its setting.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "internal/system/power_supplies.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

struct Expected {
  BYTE acLine;
  BYTE flag;
  BYTE percent;
};

// Every case expects BatteryLifeTime to stay unknown, whatever the supplies report.
void ExpectStatus(const SYSTEM_POWER_STATUS& status, const Expected& expected, const std::string& what) {
  EXPECT_EQ(status.ACLineStatus, expected.acLine) << what;
  EXPECT_EQ(status.BatteryFlag, expected.flag) << what;
  EXPECT_EQ(status.BatteryLifePercent, expected.percent) << what;
  EXPECT_EQ(status.BatteryLifeTime, BATTERY_LIFE_UNKNOWN) << what;
}

TEST(PowerStatus, FromPowerSupplies) {
  // Each supply: its files under power_supply/<name>/.
  using Supply = std::map<std::string, std::string>;
  // Two batteries at 40 and 60 give their mean, 50, with neither the high nor the low flag. A
  // battery whose scope is Device is ignored, and one with present 0 counts as no battery. With
  // batteries but no mains supply the line reads offline, while with no counted supplies at all it
  // reads online.
  struct Case {
    const char* what;
    std::map<std::string, Supply> supplies;
    Expected expected;
  } cases[] = {
      {"desktop without supplies", {}, {AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN}},
      {"notebook on mains, charging",
       {{"AC", {{"type", "Mains"}, {"online", "1"}}},
        {"BAT0", {{"type", "Battery"}, {"present", "1"}, {"capacity", "80"}, {"status", "Charging"}}}},
       {AC_LINE_ONLINE, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 80}},
      {"notebook on battery, critical",
       {{"AC", {{"type", "Mains"}, {"online", "0"}}},
        {"BAT0", {{"type", "Battery"}, {"capacity", "4"}, {"status", "Discharging"}}}},
       {AC_LINE_OFFLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL, 4}},
      {"two batteries, no mains supply",
       {{"BAT0", {{"type", "Battery"}, {"capacity", "40"}, {"status", "Discharging"}}},
        {"BAT1", {{"type", "Battery"}, {"capacity", "60"}, {"status", "Unknown"}}}},
       {AC_LINE_OFFLINE, 0, 50}},
      {"a mouse's battery does not count",
       {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "10"}}}},
       {AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN}},
      {"an empty battery bay",
       {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}, {"present", "0"}}}},
       {AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN}},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    world.Path("power_supply/.keep");
    for (const auto& [name, files] : c.supplies) {
      // Each file gets a trailing newline, as kernel attribute files have.
      for (const auto& [file, text] : files) world.WriteFile("power_supply/" + name + "/" + file, text + "\n");
    }
    // A fresh world for each case keeps the supplies of earlier cases out of the folder.
    ExpectStatus(win32_impl::ReadPowerSupplies(world.Path("power_supply")), c.expected, c.what);
  }
}

TEST(PowerStatus, Setting) {
  kit::TempWorld world;
  struct Case {
    const char* setting;
    // The setting is "online" or "offline", then an optional percent and an optional "charging";
    // without a percent there is no battery. A value of 20 gets BATTERY_FLAG_LOW, 45 gets no flag,
    // and 100 gets HIGH.
    Expected expected;
  } cases[] = {
      {"online", {AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN}},
      {"offline,45", {AC_LINE_OFFLINE, 0, 45}},
      {"online,100,charging", {AC_LINE_ONLINE, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 100}},
      {"offline,20", {AC_LINE_OFFLINE, BATTERY_FLAG_LOW, 20}},
  };
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_POWER", c.setting);
    SYSTEM_POWER_STATUS status{};
    ASSERT_TRUE(GetSystemPowerStatus(&status));
    ExpectStatus(status, c.expected, c.setting);
  }
  SYSTEM_POWER_STATUS status{};
  // Rejected in order: empty text, an unknown word, 101, -1, a third field other than "charging",
  // and an extra fourth field.
  for (const char* broken : {"", "mains", "online,101", "offline,-1", "online,50,full", "online,50,charging,x"}) {
    EXPECT_FALSE(win32_impl::ParsePowerSetting(broken, status)) << broken;
  }
  // A null status pointer fails and sets ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetSystemPowerStatus(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

/*
 * Builds a SYSTEM_POWER_STATUS either from the sysfs power supply folders or from a short text
 * setting. ReadPowerSupplies walks each supply folder, counting mains and USB supplies and
 * averaging the capacity of present batteries, then WithBattery or WithoutBattery turns the totals
 * into flags. ParsePowerSetting accepts "online" or "offline", optionally followed by a percent
 * and the word "charging", and shares the same builders and percent check.
 */
#include "internal/system/power_supplies.h"

#include <cstdlib>
#include <vector>

#include "internal/files/device_files.h"

namespace win32_impl {
namespace {

// The status of a machine with a battery at percent, charging or not.
SYSTEM_POWER_STATUS WithBattery(BYTE acLine, int percent, bool charging) {
  SYSTEM_POWER_STATUS status{acLine, 0, static_cast<BYTE>(percent), 0, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN};
  // The level flags overlap at the low end: 3 percent sets LOW and CRITICAL, 70 sets HIGH, and 50
  // sets neither HIGH nor LOW.
  if (percent > 66) status.BatteryFlag |= BATTERY_FLAG_HIGH;
  if (percent < 33) status.BatteryFlag |= BATTERY_FLAG_LOW;
  if (percent < 5) status.BatteryFlag |= BATTERY_FLAG_CRITICAL;
  if (charging) status.BatteryFlag |= BATTERY_FLAG_CHARGING;
  return status;
}

SYSTEM_POWER_STATUS WithoutBattery(BYTE acLine) {
  return {acLine, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN, 0, BATTERY_LIFE_UNKNOWN, BATTERY_LIFE_UNKNOWN};
}

bool ParsePercent(const std::string& text, int& percent) {
  // Only one to three decimal digits pass, so signs, spaces and "1000" fail before atoi; "250"
  // parses but is rejected by the final check.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  percent = std::atoi(text.c_str());
  return percent <= 100;
}

}  // namespace

SYSTEM_POWER_STATUS ReadPowerSupplies(const std::string& root) {
  int mains = 0;
  int mainsOnline = 0;
  int batteries = 0;
  int percentSum = 0;
  bool charging = false;
  bool discharging = false;
  for (const std::string& name : ListFolder(root)) {
    std::string folder = root + "/" + name;
    // Supplies scoped to a device rather than the system are left out of every count.
    if (ReadFirstLine(folder + "/scope") == "Device") continue;
    std::string type = ReadFirstLine(folder + "/type");
    if (type == "Mains" || type == "USB") {
      ++mains;
      if (ReadFirstLine(folder + "/online") == "1") ++mainsOnline;
      continue;
    }
    int percent = 0;
    // Anything that is not a battery, and batteries reporting present as "0", are skipped.
    if (type != "Battery" || ReadFirstLine(folder + "/present") == "0") continue;
    // A battery without a capacity in 0 to 100 adds nothing to the count or the average.
    if (!ParsePercent(ReadFirstLine(folder + "/capacity"), percent)) continue;
    ++batteries;
    percentSum += percent;
    std::string state = ReadFirstLine(folder + "/status");
    // One charging battery is enough to set the charging flag.
    charging = charging || state == "Charging";
    discharging = discharging || state == "Discharging";
  }
  // Without a mains supply to ask, the battery tells whether the machine runs on it.
  bool onMains = mains > 0 ? mainsOnline > 0 : !discharging;
  BYTE acLine = onMains ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
  if (batteries == 0) return WithoutBattery(acLine);
  // Integer average: batteries at 50 and 75 give 62.
  return WithBattery(acLine, percentSum / batteries, charging);
}

bool ParsePowerSetting(const std::string& text, SYSTEM_POWER_STATUS& status) {
  std::vector<std::string> parts = SplitList(text, ',');
  if (parts.empty() || parts.size() > 3 || (parts[0] != "online" && parts[0] != "offline")) return false;
  BYTE acLine = parts[0] == "online" ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
  if (parts.size() == 1) {
    status = WithoutBattery(acLine);
    return true;
  }
  int percent = 0;
  if (!ParsePercent(parts[1], percent) || (parts.size() == 3 && parts[2] != "charging")) return false;
  status = WithBattery(acLine, percent, parts.size() == 3);
  return true;
}

}  // namespace win32_impl

// The power status of the machine: mains and system battery, read from
// /sys/class/power_supply. Batteries of attached devices (scope "Device") do not count; several
// system batteries give their mean charge. A machine that names no mains supply is on mains unless
// its battery is discharging. The remaining battery times are not known (BATTERY_LIFE_UNKNOWN).
// DV_WIN32_POWER sets the status instead: "online" or "offline" for the mains, then, when there is
// a battery, its percentage and optionally "charging", e.g. "online" (no battery),
// "offline,45" or "online,80,charging".
#pragma once

#include "win32/types.h"

constexpr BYTE AC_LINE_OFFLINE = 0;
constexpr BYTE AC_LINE_ONLINE = 1;
constexpr BYTE AC_LINE_UNKNOWN = 255;

constexpr BYTE BATTERY_FLAG_HIGH = 1;      // more than 66 percent
constexpr BYTE BATTERY_FLAG_LOW = 2;       // less than 33 percent
constexpr BYTE BATTERY_FLAG_CRITICAL = 4;  // less than 5 percent
constexpr BYTE BATTERY_FLAG_CHARGING = 8;
constexpr BYTE BATTERY_FLAG_NO_BATTERY = 128;
constexpr BYTE BATTERY_FLAG_UNKNOWN = 255;

constexpr BYTE BATTERY_PERCENTAGE_UNKNOWN = 255;
constexpr DWORD BATTERY_LIFE_UNKNOWN = 0xFFFFFFFF;

struct SYSTEM_POWER_STATUS {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;  // BATTERY_PERCENTAGE_UNKNOWN without a battery
  BYTE SystemStatusFlag;    // 0: no battery saver
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
};
using LPSYSTEM_POWER_STATUS = SYSTEM_POWER_STATUS*;

// ERROR_INVALID_PARAMETER for a null record.
BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS status);

// Time-stamp texts of the local clock (GetLocalTime). The year always has four digits.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// YYYYMMDDhhmmss, such as 20260102090503.
std::wstring GetTimestampCompact();
// The same followed by three digits of milliseconds.
std::wstring GetTimestampCompactMs();
// YYYY-MM-DD hh:mm:ss.
std::string GetTimestampText();
// Seconds since 1970-01-01 UTC of the current minute's start; GetTickCount() when the calendar
// breakdown fails.
int GetMinuteUnixTime();

// The texts above for a given local time.
std::wstring GetTimestampCompact(const SYSTEMTIME& time);
std::wstring GetTimestampCompactMs(const SYSTEMTIME& time);
std::string GetTimestampText(const SYSTEMTIME& time);

}  // namespace GAMELAUNCHER

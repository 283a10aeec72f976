/*
 * Formats local-time timestamps as compact digit strings or as readable text. Each format has an
 * overload taking a SYSTEMTIME and one that reads the clock now. GetMinuteUnixTime returns the
 * current Unix time rounded down to the minute.
 */
#include "support/text/time_text.h"

#include <ctime>

#include "support/text/format.h"

namespace GAMELAUNCHER {
namespace {

SYSTEMTIME Now() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  return time;
}

}  // namespace

std::wstring GetTimestampCompact(const SYSTEMTIME& t) {
  // %02d is only a minimum width, so the four-digit wYear stays whole. The result is 14 digits
  // with no separators, and 17 with the milliseconds variant.
  return FormatW(L"%02d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

std::wstring GetTimestampCompactMs(const SYSTEMTIME& t) {
  return FormatW(L"%02d%02d%02d%02d%02d%02d%03d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                 t.wMilliseconds);
}

std::string GetTimestampText(const SYSTEMTIME& t) {
  return FormatA("%02d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

std::wstring GetTimestampCompact() { return GetTimestampCompact(Now()); }
std::wstring GetTimestampCompactMs() { return GetTimestampCompactMs(Now()); }
std::string GetTimestampText() { return GetTimestampText(Now()); }

int GetMinuteUnixTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the clock or the local-time conversion fails, the fallback is the tick count in
  // milliseconds since boot, which is a different unit.
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return static_cast<int>(GetTickCount());
  // Subtracting the seconds field rounds down to the start of the minute. For example, with tm_sec
  // 37, now - 37 is returned.
  return static_cast<int>(now - local.tm_sec);
}

}  // namespace GAMELAUNCHER

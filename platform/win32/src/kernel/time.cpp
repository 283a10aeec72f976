/*
 * Provides Windows clock, sleep and time-conversion calls on top of POSIX time functions. FILETIME
 * values are 100-nanosecond counts from 1601, converted to and from Unix seconds with
 * kEpochDifference.
 */
#include "win32/time.h"

#include <errno.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "win32/error.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01, and file-time units per second.
constexpr std::int64_t kEpochDifference = 11644473600;
constexpr std::int64_t kUnitsPerSecond = 10000000;

// Joins the two 32-bit halves into one 64-bit count.
std::uint64_t FileTimeValue(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void SetFileTimeValue(FILETIME& time, std::uint64_t value) {
  time.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
}

void FillSystemTime(const tm& calendar, long nanoseconds, SYSTEMTIME& time) {
  time.wYear = static_cast<WORD>(calendar.tm_year + 1900);
  time.wMonth = static_cast<WORD>(calendar.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(calendar.tm_wday);
  time.wDay = static_cast<WORD>(calendar.tm_mday);
  time.wHour = static_cast<WORD>(calendar.tm_hour);
  time.wMinute = static_cast<WORD>(calendar.tm_min);
  time.wSecond = static_cast<WORD>(calendar.tm_sec);
  // Only whole milliseconds are kept; the rest of the nanoseconds is dropped.
  time.wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

void Now(LPSYSTEMTIME time, bool local) {
  if (!time) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm calendar{};
  if (local) {
    // tzset reloads the zone rules so a TZ change in this process is honoured.
    tzset();  // follow TZ changes
    localtime_r(&now.tv_sec, &calendar);
  } else {
    gmtime_r(&now.tv_sec, &calendar);
  }
  FillSystemTime(calendar, now.tv_nsec, *time);
}

}  // namespace

ULONGLONG GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // CLOCK_BOOTTIME keeps counting while the system is suspended.
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec / 1000000);
}

// Truncated to 32 bits, so the value wraps after 2^32 milliseconds, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    // Zero gives up the rest of the time slice instead of sleeping.
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    // INFINITE never returns; pause only ends for a signal and the loop pauses again.
    for (;;) pause();
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
  // nanosleep writes the time left into remaining, so an interrupted sleep resumes for the rest
  // only.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void GetLocalTime(LPSYSTEMTIME time) { Now(time, true); }

void GetSystemTime(LPSYSTEMTIME time) { Now(time, false); }

BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime) {
  tm calendar{};
  // DOS dates hold years since 1980 in bits 9 to 15, the month in bits 5 to 8 and the day in bits
  // 0 to 4; times hold hours in bits 11 to 15, minutes in 5 to 10 and seconds halved in 0 to 4, so
  // a stored 29 means 58 seconds.
  calendar.tm_year = 80 + (dosDate >> 9);
  calendar.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
  calendar.tm_mday = dosDate & 0x1F;
  calendar.tm_hour = dosTime >> 11;
  calendar.tm_min = (dosTime >> 5) & 0x3F;
  calendar.tm_sec = (dosTime & 0x1F) * 2;
  tm normalised = calendar;
  time_t seconds = timegm(&normalised);
  // timegm rolls 31 February over into March; a date that moved did not exist.
  bool valid = fileTime && calendar.tm_mon >= 0 && calendar.tm_hour < 24 && calendar.tm_min < 60 &&
               calendar.tm_sec < 60 && normalised.tm_mday == calendar.tm_mday && normalised.tm_mon == calendar.tm_mon;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Unix seconds are shifted to the 1601 epoch and then scaled by 10000000 to get 100-nanosecond
  // units.
  SetFileTimeValue(*fileTime, static_cast<std::uint64_t>((seconds + kEpochDifference) * kUnitsPerSecond));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localTime, LPFILETIME utcTime) {
  if (!localTime || !utcTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint64_t value = FileTimeValue(*localTime);
  auto localSeconds = static_cast<time_t>(static_cast<std::int64_t>(value / kUnitsPerSecond) - kEpochDifference);
  std::uint64_t fraction = value % kUnitsPerSecond;
  tm calendar{};
  gmtime_r(&localSeconds, &calendar);  // the local wall-clock reading, field by field
  // -1 lets mktime decide whether daylight saving applies to that wall-clock time.
  calendar.tm_isdst = -1;
  time_t utcSeconds = mktime(&calendar);
  std::int64_t units = (static_cast<std::int64_t>(utcSeconds) + kEpochDifference) * kUnitsPerSecond;
  // A negative result would be before 1601, which a FILETIME cannot hold.
  if (units < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SetFileTimeValue(*utcTime, static_cast<std::uint64_t>(units) + fraction);
  return TRUE;
}

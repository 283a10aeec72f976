// Clocks, sleeping and file-time conversions.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

ULONGLONG Value(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromValue(ULONGLONG value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

constexpr ULONGLONG kUnixEpoch = 116444736000000000ull;  // 1970-01-01 as a file time
constexpr ULONGLONG kSecond = 10000000ull;

TEST(Time, TickCountIsTheLowHalfOfTheLongOne) {
  ULONGLONG before = GetTickCount64();
  DWORD ticks = GetTickCount();
  ULONGLONG after = GetTickCount64();
  // Unsigned 32-bit arithmetic, as callers compare tick counts across a wrap.
  EXPECT_LE(static_cast<DWORD>(ticks - static_cast<DWORD>(before)), static_cast<DWORD>(after - before));
}

TEST(Time, SleepWaitsAtLeastTheTime) {
  auto start = std::chrono::steady_clock::now();
  Sleep(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  Sleep(0);
}

TEST(Time, LocalAndSystemTimeFollowTheZone) {
  kit::TempWorld world;
  world.SetEnv("TZ", "XST-8");  // eight hours east of UTC, no daylight saving
  SYSTEMTIME local{}, utc{};
  // time() reads a coarse clock that can lag the one the calls read by a tick.
  timespec beforeNow{}, afterNow{};
  clock_gettime(CLOCK_REALTIME, &beforeNow);
  GetLocalTime(&local);
  GetSystemTime(&utc);
  clock_gettime(CLOCK_REALTIME, &afterNow);
  time_t before = beforeNow.tv_sec;
  if (before != afterNow.tv_sec) GTEST_SKIP() << "the second changed between the readings";
  tm expected{};
  gmtime_r(&before, &expected);
  EXPECT_EQ(utc.wYear, expected.tm_year + 1900);
  EXPECT_EQ(utc.wMonth, expected.tm_mon + 1);
  EXPECT_EQ(utc.wDay, expected.tm_mday);
  EXPECT_EQ(utc.wDayOfWeek, expected.tm_wday);  // Sunday is 0
  EXPECT_EQ(utc.wHour, expected.tm_hour);
  EXPECT_EQ(utc.wSecond, expected.tm_sec);
  EXPECT_LT(utc.wMilliseconds, 1000);
  EXPECT_EQ((local.wHour + 24 - utc.wHour) % 24, 8);
  EXPECT_EQ(local.wMinute, utc.wMinute);
}

TEST(Time, DosDateAndTime) {
  struct Case {
    WORD date;
    WORD time;
    ULONGLONG expected;  // seconds since 1970, or 0 for an invalid value
  } cases[] = {
      {(44 << 9) | (3 << 5) | 7, (9 << 11) | (5 << 5) | 3, 1709802306},  // 2024-03-07 09:05:06
      {(0 << 9) | (1 << 5) | 1, 0, 315532800},                           // 1980-01-01, the first DOS day
      {(44 << 9) | (2 << 5) | 29, 0, 1709164800},                        // 2024-02-29
      {(43 << 9) | (2 << 5) | 29, 0, 0},                                 // 2023 has no 29 February
      {(44 << 9) | (13 << 5) | 1, 0, 0},                                 // month 13
      {(44 << 9) | (1 << 5) | 0, 0, 0},                                  // day 0
      {(44 << 9) | (1 << 5) | 1, (24 << 11), 0},                         // hour 24
  };
  for (const auto& c : cases) {
    FILETIME fileTime{};
    BOOL ok = DosDateTimeToFileTime(c.date, c.time, &fileTime);
    EXPECT_EQ(ok != FALSE, c.expected != 0) << c.date << " " << c.time;
    if (ok) {
      EXPECT_EQ(Value(fileTime), kUnixEpoch + c.expected * kSecond) << c.date;
    }
  }
}

TEST(Time, LocalFileTimeToUtcUsesTheOffsetOfThatTime) {
  kit::TempWorld world;
  // Central Europe: one hour east in winter, two in summer.
  world.SetEnv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    ULONGLONG localSeconds;  // since 1970, read as a local wall clock
    ULONGLONG offset;
  } cases[] = {
      {1704110400, 3600},  // 2024-01-01 12:00
      {1719835200, 7200},  // 2024-07-01 12:00
  };
  for (const auto& c : cases) {
    FILETIME local = FromValue(kUnixEpoch + c.localSeconds * kSecond + 1234);
    FILETIME utc{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(Value(utc), kUnixEpoch + (c.localSeconds - c.offset) * kSecond + 1234);
  }
  EXPECT_FALSE(LocalFileTimeToFileTime(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

/*
 * Checks text made from time and GUIDs: compact all-digit timestamps and a readable one from a
 * given SYSTEMTIME or the local clock, Unix time cut to the minute, and the shape of a new GUID
 * and its echo on standard output.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "support/text/guid_text.h"
#include "support/text/text_conversion.h"
#include "support/text/time_text.h"

namespace GAMELAUNCHER {
namespace {

// Fields are zero-padded: month 1 becomes 01, and 7 milliseconds become 007. The compact form has
// 14 digits and the millisecond form adds 3 more.
TEST(TimeText, FixedMoment) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 1;
  t.wDay = 2;
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 3;
  t.wMilliseconds = 7;
  EXPECT_EQ(GetTimestampCompact(t), L"20260102090503");
  EXPECT_EQ(GetTimestampCompactMs(t), L"20260102090503007");
  EXPECT_EQ(GetTimestampText(t), "2026-01-02 09:05:03");
}

// The clock keeps moving, so only the shape and the year are checked.
TEST(TimeText, FromTheLocalClock) {
  SYSTEMTIME before{};
  GetLocalTime(&before);
  std::wstring compact = GetTimestampCompact();
  EXPECT_TRUE(std::regex_match(WideToUtf8(compact), std::regex("\\d{14}")));
  EXPECT_EQ(compact.substr(0, 4), std::to_wstring(before.wYear));
  EXPECT_TRUE(std::regex_match(WideToUtf8(GetTimestampCompactMs()), std::regex("\\d{17}")));
  EXPECT_TRUE(std::regex_match(GetTimestampText(), std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
}

// The value is a whole minute at most 61 seconds behind the clock. The -1 allows the clock to tick
// between the two reads.
TEST(TimeText, MinuteUnixTime) {
  std::time_t now = std::time(nullptr);
  int minute = GetMinuteUnixTime();
  EXPECT_EQ(minute % 60, 0);
  EXPECT_LE(now - minute, 60 + 1);
  EXPECT_GE(now - minute, -1);
}

// CreateGuidText also prints "guid: " and the text to standard output. Its third group is
// lowercase hex while the others are uppercase, and two calls give different text.
TEST(GuidText, ShapeAndCase) {
  testing::internal::CaptureStdout();
  std::string guid = CreateGuidText();
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
      << guid;
  EXPECT_EQ(printed, "guid: " + guid + "\n");
  EXPECT_NE(CreateGuidText(), guid);
}

}  // namespace
}  // namespace GAMELAUNCHER

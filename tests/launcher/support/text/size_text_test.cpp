/*
 * Tests FormatSizeText and FormatSpeedText. FormatSizeText shows bytes as megabytes with two
 * decimals up to 1024 MB and as gigabytes beyond. FormatSpeedText moves to the next unit only when
 * the value is above 1024 of the current one.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/text/size_text.h"

namespace GAMELAUNCHER {
namespace {

TEST(FormatSizeText, MegabytesUpTo1024ThenGigabytes) {
  // 1 GiB plus 2 MiB is 1026 MB, past 1024, so it shows as 1.00 GB.
  struct Case {
    long long bytes;
    std::wstring text;
  } cases[] = {
      {0, L"0.00MB"},
      {3 * 1024 * 1024 / 2, L"1.50MB"},
      {1LL << 30, L"1024.00MB"},
      {(1LL << 30) + (1LL << 21), L"1.00GB"},
      {1LL << 31, L"2.00GB"},
      {-(1LL << 20), L"-1.00MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSizeText(c.bytes), c.text) << c.bytes;
}

TEST(FormatSpeedText, UnitsStartStrictlyAbove) {
  struct Case {
    double rate;
    std::string text;
  } cases[] = {
      {0, "0.0BYTE/S"},        {1024, "1024.0BYTE/S"},      {1536, "1.5KB/S"},
      {1 << 20, "1024.0KB/S"}, {2.5 * (1 << 20), "2.5M/S"}, {3.0 * (1 << 30), "3.0G/S"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSpeedText(c.rate), c.text) << c.rate;
}

// A rate of 1e300 comes out cut to 127 characters.
TEST(FormatSpeedText, HugeRatesStayWithinTheBuffer) { EXPECT_EQ(FormatSpeedText(1e300).size(), 127u); }

}  // namespace
}  // namespace GAMELAUNCHER

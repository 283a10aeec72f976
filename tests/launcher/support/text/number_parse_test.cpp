/*
 * Tests the number parsers: ParseRect for '(l,t,r,b)', WideToInt and LeadingDecimalInt for a
 * leading decimal number, and IsNumericW for text of digits and dots. It also tests the
 * ParseInt32, ParseUInt32, ParseInt64 and ParseUInt64 family, which accept blanks, a sign and a 0x
 * prefix but fail on trailing text or overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/text/number_parse.h"

namespace GAMELAUNCHER {
namespace {

TEST(ParseRect, FieldsAfterAMismatchStayZero) {
  // Fields are read left to right, and those after the first mismatch stay 0. Without the opening
  // parenthesis nothing is read.
  struct Case {
    std::string text;
    LONG left, top, right, bottom;
  } cases[] = {
      {"(10,20,300,400)", 10, 20, 300, 400},
      {"( 1, -2, 3 ,4)", 1, -2, 3, 0},  // no white space is skipped before ","
      {"(1,2)", 1, 2, 0, 0},
      {"", 0, 0, 0, 0},
      {"10,20,30,40", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    RECT r = ParseRect(c.text);
    EXPECT_EQ(r.left, c.left) << c.text;
    EXPECT_EQ(r.top, c.top) << c.text;
    EXPECT_EQ(r.right, c.right) << c.text;
    EXPECT_EQ(r.bottom, c.bottom) << c.text;
  }
}

TEST(WideToInt, LeadingNumberOnly) {
  EXPECT_EQ(WideToInt(L"  42abc"), 42);
  EXPECT_EQ(WideToInt(L"-7"), -7);
  EXPECT_EQ(WideToInt(L"x1"), 0);
  EXPECT_EQ(WideToInt(L""), 0);
}

// What std::stoi reads, where it would throw a failure.
TEST(LeadingDecimalInt, ReadsAsStoiDoesWithoutThrowing) {
  // On failure the value keeps the caller's 99, and '0x1F' succeeds with only the 0 before the
  // 'x'.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"-7", true, -7},
      {" \t+480abc", true, 480},
      {"0x1F", true, 0},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 99},
      {"-2147483649", false, 99},
      {"99999999999999999999", false, 99},
      {"abc", false, 99},
      {"- 1", false, 99},
      {"", false, 99},
  };
  for (const auto& c : cases) {
    int value = 99;
    EXPECT_EQ(LeadingDecimalInt(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(IsNumericW, DigitsAndDots) {
  EXPECT_TRUE(IsNumericW(L"1.2.3"));
  EXPECT_TRUE(IsNumericW(L"007"));
  EXPECT_FALSE(IsNumericW(L""));
  EXPECT_FALSE(IsNumericW(L"1e5"));
  EXPECT_FALSE(IsNumericW(L"-1"));
}

TEST(ParseInteger, Int32) {
  // The out value still receives what was read on failure: '12a' leaves 12, and a wrapped overflow
  // leaves INT32_MIN. Blanks alone or a bare '0x' succeed with 0.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {" -0x1F ", true, -31},
      {"+12", true, 12},
      {"12a", false, 12},
      {"2147483647", true, 2147483647},
      {"2147483648", false, INT32_MIN},   // wrapped
      {"-2147483648", false, INT32_MIN},  // the magnitude overflows first
      {"   ", true, 0},
      {"0x", true, 0},
      {"--1", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    int value = 99;
    EXPECT_EQ(ParseInt32(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int value = 5;
  // A null text fails and sets the value to 0.
  EXPECT_FALSE(ParseInt32(nullptr, &value));
  EXPECT_EQ(value, 0);
}

TEST(ParseInteger, UInt32AndSixtyFourBits) {
  unsigned u = 0;
  EXPECT_TRUE(ParseUInt32("4294967295", &u));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(ParseUInt32("4294967296", &u));
  // Unsigned overflow fails and leaves 0, and the hex prefix is matched in either case.
  EXPECT_EQ(u, 0u);
  EXPECT_FALSE(ParseUInt32("-1", &u));
  EXPECT_TRUE(ParseUInt32("0XfF", &u));
  EXPECT_EQ(u, 255u);

  std::int64_t s = 0;
  EXPECT_TRUE(ParseInt64("-9223372036854775807", &s));
  EXPECT_EQ(s, -9223372036854775807LL);
  EXPECT_FALSE(ParseInt64("9223372036854775808", &s));
  EXPECT_TRUE(ParseInt64("0x7fffffffffffffff", &s));
  EXPECT_EQ(s, INT64_MAX);

  std::uint64_t big = 0;
  EXPECT_TRUE(ParseUInt64("18446744073709551615", &big));
  EXPECT_EQ(big, UINT64_MAX);
  EXPECT_FALSE(ParseUInt64("18446744073709551616", &big));
  EXPECT_EQ(big, 0u);
  // A hex value wider than 64 bits fails too.
  EXPECT_FALSE(ParseUInt64("0x10000000000000000", &big));
}

}  // namespace
}  // namespace GAMELAUNCHER

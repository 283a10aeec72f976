/*
 * Tests FormatA and FormatW, printf-style formatters that follow Windows string rules. In the wide
 * form %s is wide and %S narrow, and in the narrow form it is the reverse, with text converted
 * between UTF-8 and UTF-16. Unknown or refused directives give an empty result. Output is cut to
 * 4095 units without splitting a surrogate pair, and widths and precisions count UTF-16 units.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/text/format.h"

namespace GAMELAUNCHER {
namespace {

TEST(FormatW, WindowsStringRules) {
  EXPECT_EQ(FormatW(L"[%s|%S]", L"wide \u4E2D", "narrow \xE4\xB8\xAD"), L"[wide \u4E2D|narrow \u4E2D]");
  EXPECT_EQ(FormatW(L"%ls %hs %ws", L"a", "b", L"c"), L"a b c");
  EXPECT_EQ(FormatW(L"%c%C", L'\u4E2D', 'x'), L"\u4E2Dx");
  EXPECT_EQ(FormatW(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}

TEST(FormatA, WindowsStringRules) {
  EXPECT_EQ(FormatA("[%s|%S]", "narrow", L"wide \u4E2D"), "[narrow|wide \xE4\xB8\xAD]");
  EXPECT_EQ(FormatA("%c%C", 'a', L'\u4E2D'), "a\xE4\xB8\xAD");
  EXPECT_EQ(FormatA("%hs %ls", "n", L"w"), "n w");
}

TEST(FormatA, Directives) {
  // Each case formats once and is compared with the expected text. %I64 is the Windows 64-bit size
  // prefix, and '%.1f' of 1.96 rounds up to '2.0'.
  struct Case {
    std::string expected;
    std::string actual;
  } cases[] = {
      {"42 -7 +3  5", FormatA("%d %i %+d % d", 42, -7, 3, 5)},
      {"007|7  |  7", FormatA("%03d|%-3d|%3d", 7, 7, 7)},
      {"00ab 00AB 0x1f 017", FormatA("%04x %04X %#x %#o", 0xab, 0xab, 0x1f, 017)},
      {"4294967295 -1", FormatA("%u %ld", 0xFFFFFFFFu, -1)},
      {"-9223372036854775807 18446744073709551615",
       FormatA("%lld %I64u", -9223372036854775807LL, 18446744073709551615ULL)},
      {"1.50 2.0 1.000000e+03 0.0001 1E+10", FormatA("%0.2f %.1f %e %g %G", 1.5, 1.96, 1000.0, 0.0001, 1e10)},
      {"  -1.5|-1.5  |-001.5", FormatA("%6.1f|%-6.1f|%06.1f", -1.5, -1.5, -1.5)},
      {"abc|  ab|ab  ", FormatA("%.5s|%4.2s|%-4.2s", "abc", "abc", "abc")},
      {"   xy|xy", FormatA("%*s|%.*s", 5, "xy", 2, "xyz")},
      {"100%", FormatA("100%%")},
      {"inf -inf", FormatA("%f %f", 1.0 / 0.0, -1.0 / 0.0)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// "#" keeps the decimal point, and for "%g" its trailing zeros, as the C library does.
TEST(FormatA, AlternateFloatForms) {
  struct Case {
    const char* name;
    std::string expected;
    std::string actual;
  } cases[] = {
      {"g keeps zeros", "0.00000|1.50000", FormatA("%#g|%#g", 0.0, 1.5)},
      {"g picks the exponent", "1.00e+10|1.23457e+08|1.00000E-05", FormatA("%#.3g|%#g|%#G", 1e10, 123456789.0, 1e-5)},
      {"g fixed below 1", "0.0001", FormatA("%#.1G", 0.0001)},
      {"g without digits after the point", "3.", FormatA("%#.0g", 3.0)},
      {"e and f without digits", "3.e+00|3.", FormatA("%#.0e|%#.0f", 3.0, 3.0)},
      {"hex without digits", "0x1.p+0", FormatA("%#.0a", 1.0)},
      {"padded", "+001.50", FormatA("%+#07.3g", 1.5)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(FormatA, PointerPrintsFullWidthUpperCase) {
  // Pointers print in upper case, padded with zeros to two digits per byte. On a 64-bit build that
  // is 16 digits: 13 zeros, then 'ABC'.
  EXPECT_EQ(FormatA("%p", reinterpret_cast<void*>(std::uintptr_t{0xABC})),
            std::string(2 * sizeof(void*) - 3, '0') + "ABC");
}

TEST(FormatA, UnknownDirectivesAndNullFormatGiveEmpty) {
  int count = 0;
  EXPECT_EQ(FormatA("a%n", &count), "");
  // %n is refused: nothing is written through the pointer and the whole result is empty.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(FormatA("a%y", 1), "");
  EXPECT_EQ(FormatA("a%"), "");
  EXPECT_EQ(FormatA(nullptr), "");
  EXPECT_EQ(FormatW(L"%q"), L"");
}

TEST(FormatA, ResultEndsAtAnEmbeddedNul) { EXPECT_EQ(FormatA("ab%cde", 0), "ab"); }

TEST(Format, CutTo4095Units) {
  std::string longBytes(5000, 'x');
  EXPECT_EQ(FormatA("%s", longBytes.c_str()), std::string(4095, 'x'));
  std::wstring longWide(5000, L'y');
  EXPECT_EQ(FormatW(L"%s", longWide.c_str()), std::wstring(4095, L'y'));
  EXPECT_EQ(FormatW(L"%s", std::wstring(4095, L'y').c_str()), std::wstring(4095, L'y'));
  // Units, not characters: a character outside the basic plane takes two, and is never halved.
  std::wstring pairs(2100, L'\U0001F600');
  // 2100 pairs are 4200 units. Cutting at 4095 would end halfway through a pair, so 2047 pairs,
  // 4094 units, remain.
  EXPECT_EQ(FormatW(L"%s", pairs.c_str()), std::wstring(2047, L'\U0001F600'));
  // With 'a' first, 1 + 4094 = 4095 units fit exactly.
  EXPECT_EQ(FormatW(L"a%s", pairs.c_str()), L"a" + std::wstring(2047, L'\U0001F600'));
}

// The pair is two units, so width 3 adds one blank. Precision 1 cannot hold the pair, so it prints
// nothing.
TEST(FormatW, WidthCountsUtf16Units) { EXPECT_EQ(FormatW(L"%3s|%.1s", L"\U0001F600", L"\U0001F600"), L" \U0001F600|"); }

}  // namespace
}  // namespace GAMELAUNCHER

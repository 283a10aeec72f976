// Wide text to and from the UTF-16 of partner libraries.
#include <gtest/gtest.h>

#include <string>

#include "support/text/utf16_text.h"

namespace GAMELAUNCHER {
namespace {

// A character outside the basic plane must become a surrogate pair in UTF-16 and come back as one
// character.
TEST(Utf16Text, BothWaysWithPairsAndBadValues) {
  struct Utf16Case {
    const char* name;
    std::wstring wide;
    std::u16string units;
  } cases[] = {
      {"empty", L"", u""},
      {"basic plane", L"a\u00e9\u4e2d", u"a\u00e9\u4e2d"},
      {"a pair", L"x\U0001F600y", u"x\U0001F600y"},
  };
  for (const Utf16Case& c : cases) {
    EXPECT_EQ(WideToUtf16(c.wide), c.units) << c.name;
    EXPECT_EQ(Utf16ToWide(c.units.c_str()), c.wide) << c.name;
  }
  // A value above U+10FFFF cannot be encoded and becomes U+FFFD.
  EXPECT_EQ(WideToUtf16(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\uFFFD");
  // A surrogate without its partner becomes U+FFFD, and the characters around it are kept.
  const char16_t loneHigh[] = {u'a', 0xD800, u'b', 0};
  const char16_t loneLow[] = {0xDC00, 0};
  EXPECT_EQ(Utf16ToWide(loneHigh), L"a\uFFFDb");
  EXPECT_EQ(Utf16ToWide(loneLow), L"\uFFFD");
  // Reading stops at the first NUL, and a null pointer gives empty text.
  const char16_t stopsAtNul[] = {u'a', 0, u'b', 0};
  EXPECT_EQ(Utf16ToWide(stopsAtNul), L"a");
  EXPECT_EQ(Utf16ToWide(nullptr), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER

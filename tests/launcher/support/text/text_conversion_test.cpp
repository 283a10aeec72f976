/*
 * Checks conversions among UTF-8, wide text and the ANSI or file code page, both as std::string
 * results and as newly allocated C buffers. The ANSI results are expected to equal the UTF-8
 * bytes, so these tests only pass where that code page is UTF-8.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/text/c_string_conversion.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Each row must survive all six conversions. The last row is a character outside the basic plane.
TEST(TextConversion, StringForms) {
  struct Case {
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"plain", L"plain"},
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.bytes;
    EXPECT_EQ(WideToUtf8(c.wide), c.bytes) << c.bytes;
    EXPECT_EQ(AnsiToWide(c.bytes), c.wide) << c.bytes;
    EXPECT_EQ(WideToAnsi(c.wide), c.bytes) << c.bytes;
    EXPECT_EQ(AnsiToUtf8(c.bytes), c.bytes) << c.bytes;
    EXPECT_EQ(Utf8ToAnsi(c.bytes), c.bytes) << c.bytes;
  }
}

// Input stops at its first NUL, so what follows it is lost.
TEST(TextConversion, InputEndsAtTheFirstNul) {
  EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), L"a");
  EXPECT_EQ(WideToUtf8(std::wstring(L"a\0b", 3)), "a");
}

// A byte that cannot start UTF-8 and a lone surrogate both become U+FFFD, which in UTF-8 is EF BF
// BD.
TEST(TextConversion, InvalidBytesBecomeTheReplacementCharacter) {
  EXPECT_EQ(Utf8ToWide("a\xFF"), L"a\uFFFD");
  EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

// The caller owns each returned array, freed here through unique_ptr with array delete. Empty
// input still yields a buffer holding a single NUL, not a null pointer.
TEST(CStringConversion, AllSixRoundTripAndEndWithNul) {
  std::unique_ptr<wchar_t[]> wide(FileCodePageToWide("\xE4\xB8\xAD!"));
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::wstring(wide.get()), L"\u4E2D!");
  std::unique_ptr<char[]> utf8(FileCodePageToUtf8("\xE4\xB8\xAD!"));
  EXPECT_STREQ(utf8.get(), "\xE4\xB8\xAD!");
  std::unique_ptr<char[]> ansi(WideToFileCodePage(L"\u4E2D!"));
  EXPECT_STREQ(ansi.get(), "\xE4\xB8\xAD!");
  std::unique_ptr<char[]> bytes(WideToUtf8Buffer(L"\U0001F600"));
  EXPECT_STREQ(bytes.get(), "\xF0\x9F\x98\x80");
  std::unique_ptr<char[]> page(Utf8ToFileCodePage("x"));
  EXPECT_STREQ(page.get(), "x");
  std::unique_ptr<wchar_t[]> back(Utf8ToWideBuffer(""));
  ASSERT_TRUE(back);
  EXPECT_EQ(back[0], L'\0');
}

// Null input gives null, never an empty buffer.
TEST(CStringConversion, NullInputFails) {
  EXPECT_EQ(FileCodePageToWide(nullptr), nullptr);
  EXPECT_EQ(FileCodePageToUtf8(nullptr), nullptr);
  EXPECT_EQ(WideToFileCodePage(nullptr), nullptr);
  EXPECT_EQ(WideToUtf8Buffer(nullptr), nullptr);
  EXPECT_EQ(Utf8ToFileCodePage(nullptr), nullptr);
  EXPECT_EQ(Utf8ToWideBuffer(nullptr), nullptr);
}

}  // namespace
}  // namespace GAMELAUNCHER

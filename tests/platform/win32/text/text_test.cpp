/*
 * Checks conversion between byte code pages and wide text: round trips, the -1 length that
 * includes the terminator, lenient versus strict handling of bad input, and refused buffers and
 * parameters. ToWide and ToBytes use the usual two calls, first asking for the size with no output
 * buffer and then filling a buffer of exactly that size.
 */
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

// A first call with a null buffer and size 0 returns the number of wide characters needed. Empty
// or failing input gives 0, so an empty string comes back and the second call is skipped.
std::wstring ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  if (size > 0) MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
  return out;
}

// The default-character arguments are null, so characters the code page lacks take its own
// default, shown as "?" for GBK below.
std::string ToBytes(UINT codePage, const std::wstring& wide) {
  int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  if (size > 0)
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

TEST(CodePages, RoundTrips) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {CP_UTF8, "plain", L"plain"},
      {CP_ACP, "\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {CP_UTF8, "\xF0\x9F\x98\x80", L"\U0001F600"},
      {CP_GBK, "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
  };
  // Each case is converted in both directions, and the code page is printed when a check fails.
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, c.bytes), c.wide) << c.codePage;
    EXPECT_EQ(ToBytes(c.codePage, c.wide), c.bytes) << c.codePage;
  }
}

TEST(CodePages, MinusOneLengthCountsTheTerminator) {
  wchar_t buffer[8];
  // With -1 the input is read up to its terminator and the terminator is converted too: 3 letters
  // plus the terminator gives 4.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, buffer, 8), 4);
  EXPECT_EQ(std::wstring(buffer), L"abc");
}

TEST(CodePages, InvalidInput) {
  // Lenient conversion replaces, strict conversion fails.
  EXPECT_EQ(ToWide(CP_UTF8,
                   "a\xFF"
                   "b"),
            L"a\uFFFD"
            L"b");
  // Each byte of the overlong form is replaced on its own, so 2 bytes give 2 replacement
  // characters.
  EXPECT_EQ(ToWide(CP_UTF8, "\xC0\xAF"), L"\uFFFD\uFFFD");  // overlong slash
  wchar_t buffer[8];
  // MB_ERR_INVALID_CHARS makes the same bad byte fail the whole call with 0 instead of being
  // replaced.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // A lone leading surrogate with nothing after it cannot be encoded.
  wchar_t surrogate[] = {static_cast<wchar_t>(0xD800), 0};
  char bytes[8];
  // WC_ERR_INVALID_CHARS makes that surrogate a failure instead of a replacement.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, surrogate, 1, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(ToBytes(CP_GBK, L"\U0001F600x"), "?x");  // GBK has no emoji
}

TEST(CodePages, BufferRules) {
  wchar_t small[2];
  // Three characters do not fit a buffer of 2, so nothing is returned and
  // ERROR_INSUFFICIENT_BUFFER is set.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // An input length of 0 is refused as a parameter error rather than treated as empty text, and so
  // is an unknown code page.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

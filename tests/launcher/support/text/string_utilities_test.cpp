/*
 * Checks the launcher's text helpers for splitting, trimming, replacing, comparing without case,
 * and a few small tools for URLs, random ranges, buffer copies and byte strings. Most tests keep a
 * table of inputs and expected outputs and run each row through one EXPECT_EQ. Each call works on
 * fixed strings, so a failure points at the behaviour of one helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text/compare_no_case.h"
#include "support/text/small_string_helpers.h"
#include "support/text/string_replace.h"
#include "support/text/string_split.h"
#include "support/text/string_trim.h"

namespace GAMELAUNCHER {
namespace {

using Pieces = std::vector<std::wstring>;

// SplitString keeps empty pieces between adjacent commas and at either end, and trims each piece.
// So " a , b ,,c " gives four pieces with an empty third one, and empty text gives one empty piece
// rather than none.
TEST(Split, EveryPieceIncludingEmptyOnes) {
  struct Case {
    std::wstring text;
    Pieces pieces;
  } cases[] = {
      {L" a , b ,,c ", {L"a", L"b", L"", L"c"}},
      {L"", {L""}},
      {L"a,", {L"a", L""}},
      {L",", {L"", L""}},
      {L"\t x \r\n", {L"x"}},
  };
  // The length of the text labels the row that failed.
  for (const auto& c : cases) EXPECT_EQ(SplitString(c.text, L','), c.pieces) << c.text.size();
}

// SplitA appends to the vector it is given, so "kept" stays first, and its false flag leaves the
// spaces inside the pieces. SplitStringA trims, so " a ;b " gives "a" and "b".
TEST(Split, AppendsAndTrimsOnlyWhenAsked) {
  std::vector<std::string> out{"kept"};
  SplitA(" a ;b", ';', false, out);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", " a ", "b"}));
  EXPECT_EQ(SplitStringA(" a ;b ", ';'), (std::vector<std::string>{"a", "b"}));
  Pieces wide;
  // A trailing separator still yields a final empty piece, as in the comma cases above.
  SplitW(L" x |", L'|', false, wide);
  EXPECT_EQ(wide, (Pieces{L" x ", L""}));
}

// Only the C locale's blanks count: space, tab, vertical tab, form feed, carriage return and line
// feed.
TEST(Trim, WhiteSpaceOfTheCLocale) {
  std::string blanks = "   ";
  // A string made only of blanks trims to empty rather than keeping one character.
  TrimLeft(blanks);
  EXPECT_EQ(blanks, "");
  std::string line = "x\r\n";
  TrimRight(line);
  EXPECT_EQ(line, "x");
  EXPECT_EQ(TrimA(" \t\v\f a b \r\n"), "a b");
  EXPECT_EQ(TrimA("\xA0x\xA0"), "\xA0x\xA0");  // bytes from 0x80 up are never white space
  EXPECT_EQ(TrimW(L"\t wide \n"), L"wide");
  std::wstring left = L"  l ";
  TrimLeftW(left);
  EXPECT_EQ(left, L"l ");
  std::wstring right = L" r  ";
  TrimRightW(right);
  EXPECT_EQ(right, L" r");
}

// Every trailing copy of the pointed-to character goes, so a string made only of that character
// becomes empty.
TEST(Trim, TrailingCharacter) {
  const wchar_t slash = L'/';
  std::wstring path = L"/a/b//";
  TrimTrailingChar(path, &slash);
  EXPECT_EQ(path, L"/a/b");
  std::wstring only = L"///";
  TrimTrailingChar(only, &slash);
  EXPECT_EQ(only, L"");
  // A null character pointer leaves the text as it was.
  TrimTrailingChar(path, nullptr);
  EXPECT_EQ(path, L"/a/b");
}

// The search resumes after each inserted text, so replacing "a" with "aa" in "aaa" yields exactly
// six a's instead of growing for ever.
TEST(ReplaceAll, InsertedTextIsNotSearchedAgain) {
  struct Case {
    std::string text, from, to, result;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"}, {"a-b-c", "-", "", "abc"}, {"abcabc", "bc", "X", "aXaX"},
      {"none", "x", "y", "none"},   {"keep", "", "y", "keep"},  // an empty search text ends at once
  };
  for (const auto& c : cases) {
    // Each row's text is const, so it is copied before being changed in place.
    std::string text = c.text;
    ReplaceAll(text, c.from, c.to);
    EXPECT_EQ(text, c.result) << c.text << " " << c.from;
  }
  std::wstring wide = L"\\a\\b";
  ReplaceAllW(wide, L"\\", L"/");
  EXPECT_EQ(wide, L"/a/b");
  // A search text longer than the whole text finds nothing and changes nothing.
  std::wstring shortText = L"a";
  ReplaceAllW(shortText, L"abc", L"x");
  EXPECT_EQ(shortText, L"a");
}

// The result's sign orders the texts as strcmp would, with only ASCII letters folded. A text that
// is a prefix of the other sorts first.
TEST(CompareNoCase, FoldsAsciiOnly) {
  EXPECT_EQ(CompareNoCase("Hello", "hELLO"), 0);
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("ab", "abc"), 0);
  EXPECT_GT(CompareNoCase("\xC3\xA9", "e"), 0);  // bytes compare unsigned
  // The result is 0 because the comparison ends at the first NUL, so the differing x and y after
  // it are never reached.
  EXPECT_EQ(CompareNoCase(std::string("a\0x", 3), std::string("A\0y", 3)), 0);
  EXPECT_TRUE(EqualsNoCase("KEY", "key"));
  EXPECT_TRUE(EqualsNoCaseW(L"Path", L"pATH"));
  // Letters outside ASCII are not folded, so the two forms of E with acute differ.
  EXPECT_FALSE(EqualsNoCaseW(L"\u00C9", L"\u00E9"));
  EXPECT_TRUE(StartsWithNoCase("HTTPS://pay.example/", "https://"));
  EXPECT_TRUE(StartsWithNoCase("http://", "HTTP://"));
  // A prefix longer than the text never matches.
  EXPECT_FALSE(StartsWithNoCase("http:/", "http://"));
  // Wide text compares by code value: 0x61 is below 0x4E2D.
  EXPECT_LT(CompareNoCaseW(L"a", L"\u4E2D"), 0);
  std::wstring text = L"MiXeD \u00C9";
  ToLowerW(text);
  // ToLowerW lowers only the ASCII letters and leaves É unchanged.
  EXPECT_EQ(text, L"mixed \u00C9");
}

// Text with an http or https scheme passes, and so does a dotted host without a scheme. A bare
// name such as localhost does not.
TEST(SmallHelpers, UrlRandomCopyBytes) {
  EXPECT_TRUE(LooksLikeUrl("http://x"));
  EXPECT_TRUE(LooksLikeUrl("https://x"));
  EXPECT_TRUE(LooksLikeUrl("example.com"));
  EXPECT_FALSE(LooksLikeUrl("localhost"));
  // Both bounds are inclusive, which fifty draws check from both sides.
  for (int i = 0; i < 50; ++i) {
    int value = RandomInRange(3, 5);
    EXPECT_GE(value, 3);
    EXPECT_LE(value, 5);
  }
  // With the bounds reversed the first argument comes back unchanged.
  EXPECT_EQ(RandomInRange(7, 2), 7);
  char buffer[4];
  unsigned copied = 99;
  // Ten bytes into a four-byte buffer: four are copied, the count says 4, and false reports the
  // cut. No byte is left for a terminator.
  EXPECT_FALSE(CopyToBuffer("0123456789", 4, buffer, &copied));
  EXPECT_EQ(copied, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_TRUE(CopyToBuffer("ab", 4, buffer, &copied));
  EXPECT_EQ(copied, 2u);
  // Embedded NULs survive, and a null pointer gives empty text whatever length is passed.
  EXPECT_EQ(BytesToString("a\0b", 3), std::string("a\0b", 3));
  EXPECT_EQ(BytesToString(nullptr, 3), "");
}

}  // namespace
}  // namespace GAMELAUNCHER

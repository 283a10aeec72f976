/*
 * Checks splitting text at the first delimiter into the parts before and after it, the optional
 * removal of quotes around the value, and suffix tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/text/substring.h"

namespace GAMELAUNCHER {
namespace {

// When there is no delimiter, the wide SubstringBefore returns the whole text and SubstringAfter
// returns empty text.
TEST(Substring, BeforeAndAfterTheFirstDelimiter) {
  struct Case {
    std::wstring text, before, after;
  } cases[] = {
      {L"key=value=2", L"key", L"value=2"}, {L"k=", L"k", L""}, {L"=v", L"", L"v"},
      {L"novalue", L"novalue", L""},        {L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubstringBefore(c.text, L"="), c.before) << c.text.size();
    EXPECT_EQ(SubstringAfter(c.text, false, L"="), c.after) << c.text.size();
  }
  EXPECT_EQ(SubstringBeforeA("a:b:c", ":"), "a");
  // The narrow form differs here: with no delimiter it returns empty text.
  EXPECT_EQ(SubstringBeforeA("abc", ":"), "");
}

// With unquoting on, only one outer pair of quotes is removed. A quote with no partner is kept.
TEST(Substring, UnquoteRemovesOnePairOfQuotes) {
  EXPECT_EQ(SubstringAfter(L"path=\"C:\\Program Files\\x\"", true, L"="), L"C:\\Program Files\\x");
  EXPECT_EQ(SubstringAfter(L"path=\"\"x\"\"", true, L"="), L"\"x\"");
  EXPECT_EQ(SubstringAfter(L"path=\"half", true, L"="), L"\"half");
  EXPECT_EQ(SubstringAfter(L"path=", true, L"="), L"");
  std::wstring longValue(5000, L'v');
  // With unquoting on, a 5000-character value comes back cut to 4095 characters. Without it, the
  // whole value is returned.
  EXPECT_EQ(SubstringAfter(L"k=" + longValue, true, L"="), std::wstring(4095, L'v'));
  EXPECT_EQ(SubstringAfter(L"k=" + longValue, false, L"="), longValue);
}

TEST(EndsWithW, Suffixes) {
  EXPECT_TRUE(EndsWithW(L"abcabc", L"abc"));
  // An empty suffix always matches.
  EXPECT_TRUE(EndsWithW(L"abc", L""));
  EXPECT_FALSE(EndsWithW(L"bc", L"abc"));
  EXPECT_FALSE(EndsWithW(L"abcx", L"abc"));
}

}  // namespace
}  // namespace GAMELAUNCHER

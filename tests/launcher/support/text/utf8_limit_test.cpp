#include <gtest/gtest.h>

#include <string>

#include "support/text/utf8_limit.h"

namespace GAMELAUNCHER {
namespace {

TEST(AppendUtf8Limited, AppendsWholeUnitsWithinTheBudget) {
  struct Case {
    std::string text;
    int budget;
    std::string appended;
    int count;
  } cases[] = {
      {"hello world", 5, "...", 0},  // an ASCII run is one unit
      {"hello world", 11, "hello world", 11},
      {"ab\xE4\xB8\xAD"
       "cd",
       5, "ab\xE4\xB8\xAD...", 5},
      {"ab\xE4\xB8\xAD"
       "cd",
       7,
       "ab\xE4\xB8\xAD"
       "cd",
       7},
      {"ab\xE4\xB8\xAD"
       "cd",
       4, "ab...", 2},
      {"\xC3\xA9x", 3, "\xC3\xA9x", 3},
      {"a\x80"
       "b",
       10, "ab", 2},  // lone continuation byte dropped
      {"a\xF0\x9F\x98\x80"
       "b",
       10, "ab", 2},  // 4-byte character dropped whole
      {"a\xF8\x88\x80\x80\x80"
       "b",
       10, "ab", 2},  // 5-byte lead and its four bytes
      {"a\xFE\xFF"
       "b",
       10, "ab", 2},
      {"a\xE4\xB8", 10, "a", 1},  // cut off by the end
      {"a\xF0\x9F", 10, "a", 1},  // dropping stops at the end
      {"", 10, "", 0},
  };
  for (const auto& c : cases) {
    std::string out = "pre:";
    EXPECT_EQ(AppendUtf8Limited(c.text.c_str(), &c.budget, &out), c.count) << c.text;
    EXPECT_EQ(out, "pre:" + c.appended) << c.text;
  }
  std::string out;
  int budget = 5;
  EXPECT_EQ(AppendUtf8Limited(nullptr, &budget, &out), 0);
  EXPECT_EQ(out, "");
}

TEST(Utf8Excerpt, WholeCharactersFromTheIndexWithinTheBudget) {
  struct Case {
    std::string text;
    unsigned first;
    unsigned budget;
    std::string excerpt;
  } cases[] = {
      {"abcdef", 2, 3, "cd..."},
      {"abcdef", 2, 0, "cdef"},  // no limit
      {"abcdef", 0, 7, "abcdef"},
      {"abcdef", 0, 6, "abcde..."},
      {"a\xE4\xB8\xAD"
       "b",
       1, 5,
       "\xE4\xB8\xAD"
       "b"},
      {"a\xE4\xB8\xAD"
       "b",
       1, 4, "\xE4\xB8\xAD..."},
      {"a\xE4\xB8\xAD"
       "b",
       1, 3, "..."},
      {std::string("ab\0cd", 5), 0, 0, "ab"},
      {"a\xE4\xB8", 0, 0, "a"},  // lead byte announcing more than remains
      {"a\x80"
       "b",
       1, 0,
       "\x80"
       "b"},  // a stray continuation byte is one character
      {"abc", 5, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Excerpt(c.text, c.first, c.budget), c.excerpt) << c.text;
}

}  // namespace
}  // namespace GAMELAUNCHER

/*
 * Tests ReplaceAllInBuffer, which replaces every non-overlapping match in place in a wide buffer
 * of a given capacity. It returns the number of replacements. When the result and its terminator
 * would not fit, it returns the capacity negated and leaves the buffer unchanged.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "support/text/replace_all_in_buffer.h"

namespace GAMELAUNCHER {
namespace {

TEST(ReplaceAllInBuffer, ReplacesWhatFitsOnly) {
  struct Case {
    std::wstring text;
    int capacity;
    const wchar_t* find;
    const wchar_t* replacement;
    int result;
    std::wstring after;
  } cases[] = {
      {L"aXa", 10, L"a", L"aa", 2, L"aaXaa"},
      {L"aXa", 5, L"a", L"aa", -5, L"aXa"},
      {L"aXa", 6, L"a", L"aa", 2, L"aaXaa"},  // exactly room for the terminator
      {L"a\nb\n", 16, L"\n", L"\r\n", 2, L"a\r\nb\r\n"},
      {L"aaaa", 16, L"aa", L"b", 2, L"bb"},  // non-overlapping, left to right
      {L"abc", 16, L"b", nullptr, 1, L"ac"},
      {L"abc", 16, L"x", L"y", 0, L"abc"},
      {L"abc", 16, L"", L"y", 0, L"abc"},
      // UTF-16 units: a character outside the basic plane takes two.
      {L"\U0001F600\n", 4, L"\n", L"\r\n", -4, L"\U0001F600\n"},
  };
  // 'aXa' with both 'a' doubled needs 5 units plus the terminator, so capacity 6 fits and 5 gives
  // -5.
  for (const auto& c : cases) {
    wchar_t buffer[32] = {};
    std::wmemcpy(buffer, c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(ReplaceAllInBuffer(buffer, c.capacity, c.find, c.replacement), c.result) << c.capacity;
    EXPECT_EQ(std::wstring(buffer), c.after);
  }
  EXPECT_EQ(ReplaceAllInBuffer(nullptr, 10, L"a", L"b"), 0);
  wchar_t buffer[4] = L"ab";
  // A null find returns 0, and a null replacement deletes each match.
  EXPECT_EQ(ReplaceAllInBuffer(buffer, 4, nullptr, L"b"), 0);
}

TEST(ReplaceAllInBuffer, SurrogatePairsFitWhenUnitsFit) {
  wchar_t buffer[8] = L"\U0001F600\n";
  EXPECT_EQ(ReplaceAllInBuffer(buffer, 5, L"\n", L"\r\n"), 1);  // 2 + 2 units and the terminator
  EXPECT_EQ(std::wstring(buffer), L"\U0001F600\r\n");
}

}  // namespace
}  // namespace GAMELAUNCHER

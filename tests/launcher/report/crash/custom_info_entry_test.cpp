/*
 * Checks how launcher text becomes the fixed-size UTF-16 fields of crash custom info.
 * WriteEntryText converts wide text, replaces units that are not characters and cuts at the
 * field's room without splitting a surrogate pair. It then zeroes every unit left over.
 * MakeCustomInfoEntries turns CrashReportParams into name and value entries in a set order. Each
 * text case starts from a field full of 0xFFFF, so any unit the writer failed to overwrite would
 * show.
 */
#include "report/crash/custom_info_entry.h"

#include <gtest/gtest.h>

#include "crash/case_name.h"

#include <algorithm>

namespace GAMELAUNCHER {
namespace {

struct EntryTextCase {
  const char* name;
  std::wstring text;
  std::u16string written;

  friend void PrintTo(const EntryTextCase& tested, std::ostream* out) { *out << tested.name; }
};

const std::u16string kPair = u"\U0001F600";  // two units: D83D DE00

// The cases put the room for text at 1023 units. A pair needs two units. After 1022 x's only one
// unit is left, so the emoji and everything after it are dropped. After 1021 x's exactly two are
// left, so the pair fits and the cut falls just before y.
const EntryTextCase kEntryTextCases[] = {
    {"ShortTextAsItIs", L"https://dump.example.test", u"https://dump.example.test"},
    {"EmptyStaysEmpty", L"", u""},
    {"CharactersPastTheBasicPlaneBecomePairs", L"a\U0001F600b", u"a" + kPair + u"b"},
    {"LoneSurrogateBecomesReplacement", std::wstring(L"a") + wchar_t(0xD800) + L"b", u"a\uFFFDb"},
    {"PastTheLastCharacterBecomesReplacement", std::wstring(L"a") + wchar_t(0x110000) + L"b", u"a\uFFFDb"},
    {"ExactlyTheRoomFits", std::wstring(1023, L'x'), std::u16string(1023, u'x')},
    {"LongerIsCutToTheRoom", std::wstring(1500, L'x'), std::u16string(1023, u'x')},
    {"APairThatWouldPassTheEndIsLeftOutWhole", std::wstring(1022, L'x') + L"\U0001F600yz", std::u16string(1022, u'x')},
    {"APairEndingAtTheEndIsKept", std::wstring(1021, L'x') + L"\U0001F600yz", std::u16string(1021, u'x') + kPair},
};

class EntryTextTest : public testing::TestWithParam<EntryTextCase> {};

TEST_P(EntryTextTest, WritesUtf16CutSafelyAndZeroesTheRest) {
  const EntryTextCase& entry = GetParam();
  char16_t field[kCustomInfoValueLength];
  std::fill(std::begin(field), std::end(field), u'\xFFFF');  // what an earlier text left
  WriteEntryText(entry.text, field, kCustomInfoValueLength);
  EXPECT_EQ(std::u16string(field, entry.written.size()), entry.written);
  // Every unit past the written text must be zero, not only the one right after it.
  EXPECT_TRUE(std::all_of(field + entry.written.size(), std::end(field), [](char16_t unit) { return unit == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Texts, EntryTextTest, testing::ValuesIn(kEntryTextCases), crash_test::CaseName());

TEST(CustomInfoEntries, NamesAndValuesInTheirOrderAnEmptyValueStillSent) {
  // Only the last six parameters show up below: the first two entries are fixed texts, and the
  // seventh parameter appears in no entry.
  CrashReportParams params{L"log.txt", L"", L"{}", L"collect", L"micro", L"|7|", L"sguid"};
  CustomInfoEntries entries = MakeCustomInfoEntries(params);
  const std::pair<std::u16string, std::u16string> expected[kCustomInfoCount] = {
      {u"prod", u"CrashQlKit"},     {u"ver", u"1.0"},        {u"dumpUrl", u""},
      {u"logFilePath", u"log.txt"}, {u"baseLogFile", u"{}"}, {u"collectUrl", u"collect"},
      {u"microUpUrl", u"micro"},    {u"otherData", u"|7|"},
  };
  for (std::size_t i = 0; i < kCustomInfoCount; ++i) {
    EXPECT_EQ(std::u16string(entries[i].name), expected[i].first) << i;
    EXPECT_EQ(std::u16string(entries[i].value), expected[i].second) << i;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

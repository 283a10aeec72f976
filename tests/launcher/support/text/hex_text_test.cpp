/*
 * Tests BytesToHex and the hex dump formatters. The dumps print 16 bytes per line: a four-digit
 * hex offset, two halves of lower-case hex split by ' -', then the printable characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/text/hex_text.h"

namespace GAMELAUNCHER {
namespace {

const unsigned char kAbc[] = {'a', 'b', 'c'};

TEST(BytesToHex, UpperCaseHighDigitFirst) {
  const unsigned char bytes[] = {0x00, 0x9F, 0xAB};
  EXPECT_EQ(BytesToHex(bytes, 3), "009FAB");
  EXPECT_EQ(BytesToHex(bytes, 0), "");
  EXPECT_EQ(BytesToHex(nullptr, 3), "");
}

TEST(HexDumpText, ShortInputFillsOneLine) {
  int length = 3;
  // Each missing byte keeps its column as three blanks, and the character column is padded to 16,
  // here 3 letters and 13 blanks.
  std::string expected = "0000  61 62 63" + std::string(5 * 3, ' ') + " -" + std::string(8 * 3, ' ') + "   abc" +
                         std::string(13, ' ') + "\n";
  EXPECT_EQ(HexDumpText(kAbc, &length), expected);
  EXPECT_EQ(HexDumpTextW(kAbc, &length), std::wstring(expected.begin(), expected.end()));
  // HexDumpBuffer takes the same length and bytes in one record and gives the same text.
  HexDumpRecord record{3, kAbc};
  EXPECT_EQ(HexDumpBuffer(&record), expected);
}

TEST(HexDumpText, SecondLineOffsetAndUnprintables) {
  unsigned char bytes[17];
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>(i == 16 ? 0x7F : 'A' + i);
  int length = 17;
  std::string dump = HexDumpText(bytes, &length);
  std::string first = "0000  41 42 43 44 45 46 47 48 - 49 4a 4b 4c 4d 4e 4f 50   ABCDEFGHIJKLMNOP\n";
  ASSERT_EQ(dump.substr(0, first.size()), first);
  // The second line's offset is 16 written in hex, 0010.
  EXPECT_EQ(dump.substr(first.size(), 9), "0010  7f ");
  // 0x7F is not printable and shows as '.', followed by 15 blanks of padding.
  EXPECT_EQ(dump.substr(dump.size() - 17), ".               \n");
}

TEST(HexDumpText, EmptyForNoData) {
  int zero = 0;
  int negative = -1;
  EXPECT_EQ(HexDumpText(kAbc, &zero), "");
  // A length of zero or below gives an empty dump.
  EXPECT_EQ(HexDumpText(kAbc, &negative), "");
  EXPECT_EQ(HexDumpText(nullptr, &zero), "");
  EXPECT_EQ(HexDumpBuffer(nullptr), "");
  EXPECT_EQ(HexDumpBufferW(nullptr), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER

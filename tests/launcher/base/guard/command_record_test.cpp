#include "core/base/guard/command_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GAMELAUNCHER {
namespace {

TEST(CommandRecordTest, LiesInTheMappingAsTheOtherLauncherReadsIt) {
  const CommandRecord record = MakeCommandRecord("dvLauncher /a");
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, &record, sizeof record);
  const unsigned char head[12] = {0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 12)), "dvLauncher /a");
  EXPECT_EQ(bytes[sizeof bytes - 1], 0);
}

TEST(CommandRecordTest, KeepsWholeCharactersWithinTheField) {
  const std::string han = "\xE4\xB8\xAD";        // 3 bytes
  const std::string accent = "\xC3\xA9";         // 2 bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes
  struct Case {
    const char* name;
    std::string line;
    int32_t length;  // bytes copied
    std::string text;
  };
  const Case cases[] = {
      {"a short line keeps its zero", "dvLauncher", 11, "dvLauncher"},
      {"an empty line is just the zero", "", 1, ""},
      {"2046 bytes fit with their zero", std::string(2046, 'a'), 2047, std::string(2046, 'a')},
      {"2047 bytes fill the field without their zero", std::string(2047, 'a'), 2047, std::string(2047, 'a')},
      {"3000 ASCII bytes arrive as the first 2047", std::string(3000, 'b'), 2047, std::string(2047, 'b')},
      {"a 3-byte character across the cut is left out", std::string(2045, 'a') + han + "tail", 2045,
       std::string(2045, 'a')},
      {"a 2-byte character across the cut is left out", std::string(2046, 'a') + accent + "tail", 2046,
       std::string(2046, 'a')},
      {"a 4-byte character across the cut is left out", std::string(2044, 'a') + emoji + "tail", 2044,
       std::string(2044, 'a')},
      {"a character that ends at the cut stays", std::string(2044, 'a') + han + "tail", 2047,
       std::string(2044, 'a') + han},
  };
  for (const Case& c : cases) {
    const CommandRecord record = MakeCommandRecord(c.line.c_str());
    EXPECT_EQ(record.length, c.length) << c.name;
    EXPECT_EQ(CommandRecordText(record), c.text) << c.name;
    EXPECT_EQ(record.reserved0, 0) << c.name;
    EXPECT_EQ(record.reserved1, 0) << c.name;
    EXPECT_EQ(record.text[kCommandTextField - 1], '\0') << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

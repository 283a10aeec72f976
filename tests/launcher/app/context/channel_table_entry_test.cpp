// The channel table's lookup: ids are compared as text, and the first row of an id is the one.
#include "core/app/context/channel_table_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

ChannelTableEntry Row(const std::string& channelId, const std::string& languageScriptPrefix) {
  ChannelTableEntry row;
  row.channelId = channelId;
  row.traits.languageScriptPrefix = languageScriptPrefix;
  return row;
}

// The found row's language prefix, which tells the rows apart; "" for none.
std::string FoundPrefix(const ChannelTable& table, const std::string& channelId) {
  const ChannelTableEntry* row = FindChannel(table, channelId);
  return row ? row->traits.languageScriptPrefix : "";
}

TEST(ChannelTableTest, IdsAreComparedAsText) {
  const ChannelTable table = {Row("566", "2144"), Row("3861", "PelMor")};
  struct Case {
    const char* name;
    std::string channelId;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"a row", "566", "2144"},      {"another row", "3861", "PelMor"}, {"leading zero", "0566", ""},
      {"leading blank", " 566", ""}, {"trailing blank", "566 ", ""},    {"empty", "", ""},
      {"no row", "3747", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FoundPrefix(table, c.channelId), c.prefix);
  }
}

TEST(ChannelTableTest, TheFirstRowOfAnIdIsTheOne) {
  EXPECT_EQ(FoundPrefix({Row("3282", "first"), Row("3282", "second")}, "3282"), "first");
}

}  // namespace
}  // namespace GAMELAUNCHER

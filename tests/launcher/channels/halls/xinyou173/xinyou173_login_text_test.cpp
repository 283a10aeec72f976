/*
 * Runs ReadXinYou173LoginText over a table of login texts and compares the user and server ids it
 * returns with the values each case expects.
 */
#include "channels/halls/xinyou173/xinyou173_login_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace GAMELAUNCHER {
namespace {

// The cases fix the rules: items split on '&', the key runs to the first '=', keys match exactly,
// a repeated key keeps its last value, and a key that never appears leaves its optional empty,
// unlike an item with no '=', which gives an empty string.
TEST(XinYou173LoginText, UidAndSidItemsGiveTheValues) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> userId;
    std::optional<std::string> serverId;
  } cases[] = {
      {"both", "uid=42&sid=7", "42", "7"},
      {"the value is the rest of the item", "uid=a=b&sid=1", "a=b", "1"},
      {"keys compared exactly", "UID=1&uid2=2&sid =3", std::nullopt, std::nullopt},
      {"a later item wins", "uid=1&sid=2&uid=3", "3", "2"},
      {"other items ignored", "time=1700000000&uid=42&sign=ab", "42", std::nullopt},
      {"an item without = has an empty value", "uid&sid=7", "", "7"},
      {"empty values", "uid=&sid=", "", ""},
      {"empty items", "&&uid=5&", "5", std::nullopt},
      {"empty text", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XinYou173LoginValues values = ReadXinYou173LoginText(c.text);
    EXPECT_EQ(values.userId, c.userId);
    EXPECT_EQ(values.serverId, c.serverId);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

/*
 * Tests reading window settings. ApplyWndConfig copies values from a parsed JSON object into a
 * WndConfig, where each WndConfigKeys flag opens one group of keys and the title and colours are
 * always read. ReadWndConfigFile reads a file of at most 4096 bytes that must hold an object. The
 * last test covers the defaults and assignment of tagPFUserInfo.
 */
#include "core/base/records/wnd_config_reader.h"

#include <gtest/gtest.h>

#include "core/base/json/json_text.h"
#include "core/base/records/pf_user_info.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

bool SameRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

// A parse failure is marked by the EXPECT, but the object is still applied, so a bad case shows up
// as failed values as well.
WndConfig Applied(const char* json, const WndConfigKeys& keys) {
  Json::Value root;
  EXPECT_TRUE(ParseJsonObject(json, root)) << json;
  WndConfig config;
  ApplyWndConfig(root, keys, config);
  return config;
}

// From the key-set test: the first flag opens wnd_visible, the second the service and join links
// with their button rectangle, and the third the login page.
constexpr WndConfigKeys kAllKeys{true, true, true};

TEST(WndConfigTest, AnEmptyObjectKeepsTheDefaults) {
  const WndConfig config = Applied("{}", kAllKeys);
  EXPECT_EQ(config.wnd_visible, 1);
  EXPECT_TRUE(config.wnd_title.empty());
  EXPECT_TRUE(config.service_url.empty() && config.join_url.empty() && config.login_page_url.empty());
  EXPECT_TRUE(SameRect(config.wnd_rc, 0, 0, 0, 0));
  EXPECT_TRUE(SameRect(config.wnd_btn_joinqq_rc, 0, 0, 0, 0));
  EXPECT_EQ(config.progress_bg_color, L"#FF565656");
  EXPECT_EQ(config.progress_fg1_color, L"#FF533b27");
  EXPECT_EQ(config.progress_fg2_color, L"#FFccba82");
}

// wnd_visible becomes 1 for any non-zero number and ignores a string. A rectangle must be a string
// in parentheses; numbers it lacks stay zero, so "(10,20)" gives 10, 20, 0, 0.
TEST(WndConfigTest, ValuesFollowTheirTypeRules) {
  struct Case {
    const char* name;
    const char* json;
    int visible;
    RECT rc;
  };
  const Case cases[] = {
      {"non-zero visible counts as one", R"({"wnd_visible": 5})", 1, {}},
      {"zero hides", R"({"wnd_visible": 0})", 0, {}},
      {"a string is the wrong type", R"({"wnd_visible": "0"})", 1, {}},
      {"a rectangle of two numbers", R"j({"wnd_rc": "(10,20)"})j", 1, {10, 20, 0, 0}},
      {"a rectangle without its parenthesis", R"({"wnd_rc": "10,20,30,40"})", 1, {0, 0, 0, 0}},
      {"a full rectangle", R"j({"wnd_rc": "(-1,2,300,400)"})j", 1, {-1, 2, 300, 400}},
      {"a rectangle given as a number", R"({"wnd_rc": 5})", 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const WndConfig config = Applied(c.json, kAllKeys);
    EXPECT_EQ(config.wnd_visible, c.visible) << c.name;
    EXPECT_TRUE(SameRect(config.wnd_rc, c.rc.left, c.rc.top, c.rc.right, c.rc.bottom)) << c.name;
  }
}

// Title and colours are read even with no flag set.
TEST(WndConfigTest, EachKeySetReadsOnlyItsKeys) {
  const char* json = R"j({"wnd_visible": 0, "wnd_title": "标题", "service_url": "https://s", "join_url": "https://j",
      "login_page_url": "https://l", "wnd_btn_service_rc": "(1,2,3,4)", "progress_bg_color": "#FF000000"})j";
  struct Case {
    const char* name;
    WndConfigKeys keys;
    int visible;
    bool links;
    bool loginPage;
  };
  const Case cases[] = {
      {"common", {}, 0, false, false},
      {"all", {true, true, true}, 0, true, true},
      {"all but visible", {false, true, true}, 1, true, true},
      {"all but login page", {true, true, false}, 0, true, false},
      {"all but visible and login page", {false, true, false}, 1, true, false},
  };
  for (const Case& c : cases) {
    const WndConfig config = Applied(json, c.keys);
    EXPECT_EQ(config.wnd_visible, c.visible) << c.name;
    EXPECT_EQ(config.wnd_title, Utf8ToWide("标题")) << c.name;
    EXPECT_EQ(config.progress_bg_color, L"#FF000000") << c.name;
    EXPECT_EQ(config.service_url == "https://s", c.links) << c.name;
    EXPECT_EQ(config.join_url == "https://j", c.links) << c.name;
    EXPECT_EQ(SameRect(config.wnd_btn_service_rc, 1, 2, 3, 4), c.links) << c.name;
    EXPECT_EQ(config.login_page_url == "https://l", c.loginPage) << c.name;
  }
}

TEST(WndConfigTest, TheFileMustHoldAnObject) {
  kit::TempWorld world;
  struct Case {
    const char* name;
    const char* content;
    bool read;
  };
  const Case cases[] = {
      {"an object", R"({"wnd_title": "x"})", true},
      {"empty", "", false},
      {"an array", "[1]", false},
      {"not JSON", "wnd_title=x", false},
  };
  for (const Case& c : cases) {
    // The same file name is rewritten for each case.
    const std::string path = world.WriteFile("custom.dat", c.content);
    WndConfig config;
    EXPECT_EQ(ReadWndConfigFile(Utf8ToWide(path), kAllKeys, config), c.read) << c.name;
    EXPECT_EQ(config.wnd_title == L"x", c.read) << c.name;
  }
  WndConfig config;
  // A missing file is refused, like a file without an object.
  EXPECT_FALSE(ReadWndConfigFile(Utf8ToWide(world.Path("missing.dat")), kAllKeys, config));
}

TEST(WndConfigTest, AFileOfExactly4096BytesIsReadWhole) {
  kit::TempWorld world;
  std::string json = R"({"wnd_title": "x", "pad": ")";
  // The prefix, the padding and the closing quote and brace add up to exactly 4096 bytes.
  json += std::string(4096 - json.size() - 2, 'p') + "\"}";
  ASSERT_EQ(json.size(), 4096u);
  WndConfig config;
  EXPECT_TRUE(ReadWndConfigFile(Utf8ToWide(world.WriteFile("custom.dat", json)), kAllKeys, config));
  // One byte more and the closing brace lies past what is read.
  json.insert(json.size() - 2, "p");
  EXPECT_FALSE(ReadWndConfigFile(Utf8ToWide(world.WriteFile("long.dat", json)), kAllKeys, config));
}

// A fresh record has vip_level and is_adult set to "0" and its other strings empty. Assignment
// replaces every field, and self-assignment leaves the values intact.
TEST(PfUserInfoTest, DefaultsAndCopyReplaceAllFields) {
  QLKITDLL::tagPFUserInfo fresh;
  EXPECT_EQ(fresh.vip_level, "0");
  EXPECT_EQ(fresh.is_adult, "0");
  EXPECT_TRUE(fresh.user_id.empty() && fresh.user_key.empty() && fresh.spare5.empty());

  QLKITDLL::tagPFUserInfo held;
  held.user_id = "u";
  held.vip_level = "7";
  held.spare5 = "s";
  held = fresh;
  EXPECT_TRUE(held.user_id.empty());
  EXPECT_EQ(held.vip_level, "0");
  EXPECT_TRUE(held.spare5.empty());
  held = held;
  EXPECT_EQ(held.is_adult, "0");
}

}  // namespace
}  // namespace GAMELAUNCHER

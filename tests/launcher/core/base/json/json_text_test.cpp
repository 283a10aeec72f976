#include "core/base/json/json_text.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <vector>

namespace GAMELAUNCHER {
namespace {

TEST(JsonTextTest, ReadsDataFilesLeniently) {
  struct Case {
    const char* name;
    std::string text;
    bool object;
  };
  const Case cases[] = {
      {"plain object", R"({"a":"b"})", true},
      {"comments", "// note\n{\"a\": /* x */ \"b\"}", true},
      {"cipher padding after the object", std::string(R"({"a":"b"})") + "\x07\x07\x07\x07\x07\x07\x07", true},
      {"zeros after the object", std::string(R"({"a":"b"})") + std::string(20, '\0'), true},
      {"array", "[1,2]", false},
      {"cut short", R"({"a":"b)", false},
      {"empty", "", false},
      {"deeply nested", std::string(5000, '[') + std::string(5000, ']'), false},
  };
  for (const Case& c : cases) {
    Json::Value root;
    EXPECT_EQ(ParseJsonObject(c.text, root), c.object) << c.name;
    if (c.object) {
      EXPECT_EQ(root["a"].asString(), "b") << c.name;
    }
  }
}

TEST(JsonTextTest, WholeInt32AcceptsIntegralNumbersOnly) {
  struct Case {
    const char* text;
    bool whole;
    int32_t value;
  };
  const Case cases[] = {
      {"[2]", true, 2},      {"[-7]", true, -7},   {"[3.0]", true, 3},         {"[2.5]", false, 0},
      {"[\"2\"]", false, 0}, {"[true]", false, 0}, {"[2147483648]", false, 0}, {"[-2147483648]", true, INT32_MIN},
      {"[1e300]", false, 0},
  };
  for (const Case& c : cases) {
    Json::Value root;
    ASSERT_TRUE(ParseJsonText(c.text, root)) << c.text;
    int32_t value = 0;
    EXPECT_EQ(JsonWholeInt32(root[0], value), c.whole) << c.text;
    if (c.whole) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(JsonTextTest, CompactFormSortsKeysAndEndsWithOneLineFeed) {
  Json::Value value;
  value["test"] = 0;
  value["sguid"] = "s";
  value["app_id"] = "";
  value["anti_addict_url"] = "https://a/";
  value["lang"] = "中";
  EXPECT_EQ(WriteCompactJson(value),
            "{\"anti_addict_url\":\"https://a/\",\"app_id\":\"\",\"lang\":\"\\u4e2d\",\"sguid\":\"s\",\"test\":0}\n");
}

// Values whose styled layout differs: nesting, empty members, short and long arrays, arrays
// holding objects, non-ASCII text, numbers.
std::vector<Json::Value> StyledJsonSamples() {
  std::vector<Json::Value> samples;
  const char* texts[] = {
      R"({"cmd":"payOk","info":""})",
      R"({"b":{"c":[1,2,3],"d":{}},"a":[],"e":null})",
      R"([{"uuid":"u1","username":"n","logints":1700000000},{"uuid":"u2"}])",
      R"({"long":["aaaaaaaaaaaaaaaaaaaa","bbbbbbbbbbbbbbbbbbbb","cccccccccccccccccccc","dddddddddddddddddddd"]})",
      R"({"msg":"成功","rate":0.5,"neg":-3,"ok":true,"nested":[[1],[2,3]]})",
      "[]",
      "\"text\"",
  };
  for (const char* text : texts) {
    Json::Value value;
    EXPECT_TRUE(ParseJsonText(text, value)) << text;
    samples.push_back(value);
  }
  return samples;
}

TEST(JsonTextTest, StyledFormsAreThoseOfTheLibrarysWriters) {
  for (const Json::Value& value : StyledJsonSamples()) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter styled;
    const std::string expected = styled.write(value);
#pragma GCC diagnostic pop
    EXPECT_EQ(WriteStyledJson(value), expected) << expected;
    EXPECT_EQ(WriteTabStyledJson(value), value.toStyledString()) << expected;
  }
}

TEST(JsonTextTest, StyledFormsIndentOnePerLevel) {
  Json::Value value;
  value["info"] = "";
  value["cmd"] = "payOk";
  value["data"]["n"] = 1;
  EXPECT_EQ(WriteStyledJson(value),
            "{\n   \"cmd\" : \"payOk\",\n   \"data\" : {\n      \"n\" : 1\n   },\n   \"info\" : \"\"\n}\n");
  EXPECT_EQ(WriteTabStyledJson(value),
            "{\n\t\"cmd\" : \"payOk\",\n\t\"data\" : {\n\t\t\"n\" : 1\n\t},\n\t\"info\" : \"\"\n}\n");
}

}  // namespace
}  // namespace GAMELAUNCHER

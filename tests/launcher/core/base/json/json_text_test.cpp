/*
 * Checks the JSON helpers against tables of cases: lenient parsing of data files into an object,
 * strict conversion to a 32-bit whole number, and the compact, styled and tab-styled writers. Each
 * row carries its own expected result, and a failing row is named in the message by its name or
 * its text.
 */
#include "core/base/json/json_text.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

// A row expecting an object must also yield "a" equal to "b". So padding or zeros after the object
// are accepted without the object itself being damaged.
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

// 3.0 is whole because its value is integral. 2147483648 is INT32_MAX + 1 and is refused, while
// -2147483648 is exactly INT32_MIN. 1e300 is integral but far out of range.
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
    // Every text is a one-element array, so root[0] is the number under test.
    ASSERT_TRUE(ParseJsonText(c.text, root)) << c.text;
    int32_t value = 0;
    EXPECT_EQ(JsonWholeInt32(root[0], value), c.whole) << c.text;
    // The output value is checked only on success; what a refused number leaves in it is not
    // asserted.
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

// The styled form indents by three spaces and keeps a short array such as [ 1, 2, 3 ] on one line.
// The "long" array, four 20-character strings, goes one element per line.
TEST(JsonTextTest, StyledFormsLayOutAsTheLibraryDoes) {
  struct Case {
    const char* json;
    std::string styled;
    std::string tabStyled;
  };
  // The tab form puts every non-empty array and nested object on lines of its own after its key;
  // empty [] and {} stay inline in both forms.
  const Case cases[] = {
      {R"({"info":"","cmd":"payOk"})",  //
       "{\n   \"cmd\" : \"payOk\",\n   \"info\" : \"\"\n}\n",  //
       "{\n\t\"cmd\" : \"payOk\",\n\t\"info\" : \"\"\n}\n"},
      {R"({"b":{"c":[1,2,3],"d":{}},"a":[],"e":null})",
       "{\n   \"a\" : [],\n   \"b\" : {\n      \"c\" : [ 1, 2, 3 ],\n      \"d\" : {}\n   },\n   \"e\" : null\n}\n",
       "{\n\t\"a\" : [],\n\t\"b\" : \n\t{\n\t\t\"c\" : \n\t\t[\n\t\t\t1,\n\t\t\t2,\n\t\t\t3\n\t\t],\n"
       "\t\t\"d\" : {}\n\t},\n\t\"e\" : null\n}\n"},
      {R"({"msg":"成功","nested":[[1],[2,3]]})",
       "{\n   \"msg\" : \"\\u6210\\u529f\",\n   \"nested\" : [\n      [ 1 ],\n      [ 2, 3 ]\n   ]\n}\n",
       "{\n\t\"msg\" : \"\\u6210\\u529f\",\n\t\"nested\" : \n\t[\n\t\t[\n\t\t\t1\n\t\t],\n\t\t[\n\t\t\t2,\n"
       "\t\t\t3\n\t\t]\n\t]\n}\n"},
      {R"({"long":["aaaaaaaaaaaaaaaaaaaa","bbbbbbbbbbbbbbbbbbbb","cccccccccccccccccccc","dddddddddddddddddddd"]})",
       "{\n   \"long\" : [\n      \"aaaaaaaaaaaaaaaaaaaa\",\n      \"bbbbbbbbbbbbbbbbbbbb\",\n"
       "      \"cccccccccccccccccccc\",\n      \"dddddddddddddddddddd\"\n   ]\n}\n",
       "{\n\t\"long\" : \n\t[\n\t\t\"aaaaaaaaaaaaaaaaaaaa\",\n\t\t\"bbbbbbbbbbbbbbbbbbbb\",\n"
       "\t\t\"cccccccccccccccccccc\",\n\t\t\"dddddddddddddddddddd\"\n\t]\n}\n"},
      {R"([{"uuid":"u1","logints":1700000000}])",
       "[\n   {\n      \"logints\" : 1700000000,\n      \"uuid\" : \"u1\"\n   }\n]\n",
       "[\n\t{\n\t\t\"logints\" : 1700000000,\n\t\t\"uuid\" : \"u1\"\n\t}\n]\n"},
      {"[]", "[]\n", "[]\n"},
  };
  for (const Case& c : cases) {
    Json::Value value;
    ASSERT_TRUE(ParseJsonText(c.json, value)) << c.json;
    EXPECT_EQ(WriteStyledJson(value), c.styled) << c.json;
    EXPECT_EQ(WriteTabStyledJson(value), c.tabStyled) << c.json;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

#include "core/base/json/json_text.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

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

TEST(JsonTextTest, StyledFormsLayOutAsTheLibraryDoes) {
  struct Case {
    const char* json;
    std::string styled;
    std::string tabStyled;
  };
  // The three-space form keeps short arrays of scalars on one line, such as "[ 1, 2, 3 ]", and
  // breaks them once they grow long, as the "long" case shows. The tab form puts the bracket of
  // every non-empty container on its own line. Empty containers stay "[]" or "{}" in both forms.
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
    // ASSERT ends the test on a parse failure, because the writes below would run on an unfilled
    // value.
    ASSERT_TRUE(ParseJsonText(c.json, value)) << c.json;
    EXPECT_EQ(WriteStyledJson(value), c.styled) << c.json;
    EXPECT_EQ(WriteTabStyledJson(value), c.tabStyled) << c.json;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

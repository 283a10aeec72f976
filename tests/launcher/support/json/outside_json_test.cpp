#include "support/json/outside_json.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(OutsideJsonTest, ReadsDataFilesLeniently) {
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
    EXPECT_EQ(JsonObjectString(c.text, "a"), c.object ? "b" : "") << c.name;
  }
}

// Each value as the member "v" of an object, or the object without it ("missing").
TEST(OutsideJsonTest, ReadsEachValueOnlyAsWhatItIs) {
  struct Case {
    const char* value;
    bool int32;
    int32_t int32Value;
    bool int64;
    int64_t int64Value;
    bool text;
    const char* textValue;
    bool boolean;
  };
  const Case cases[] = {
      {"2", true, 2, true, 2, false, "", false},
      {"-7", true, -7, true, -7, false, "", false},
      {"3.0", true, 3, true, 3, false, "", false},
      {"1.5", false, 0, false, 0, false, "", false},
      {"1e19", false, 0, false, 0, false, "", false},
      {"-1e19", false, 0, false, 0, false, "", false},
      {"1e300", false, 0, false, 0, false, "", false},
      {"2147483647", true, INT32_MAX, true, INT32_MAX, false, "", false},
      {"2147483648", false, 0, true, 2147483648LL, false, "", false},
      {"-2147483648", true, INT32_MIN, true, INT32_MIN, false, "", false},
      {"-2147483649", false, 0, true, -2147483649LL, false, "", false},
      {"9223372036854775807", false, 0, true, INT64_MAX, false, "", false},
      {"-9223372036854775808", false, 0, true, INT64_MIN, false, "", false},
      {"9223372036854775808", false, 0, false, 0, false, "", false},
      {"18446744073709551615", false, 0, false, 0, false, "", false},
      {"18446744073709551616", false, 0, false, 0, false, "", false},
      {"-9223372036854775809", false, 0, false, 0, false, "", false},
      {"9007199254740992.0", false, 0, true, 9007199254740992LL, false, "", false},
      {"9007199254740994.0", false, 0, false, 0, false, "", false},
      {"\"12\"", false, 0, false, 0, true, "12", false},
      {"\"\"", false, 0, false, 0, true, "", false},
      {"true", false, 0, false, 0, false, "", true},
      {"false", false, 0, false, 0, false, "", true},
      {"[]", false, 0, false, 0, false, "", false},
      {"[1]", false, 0, false, 0, false, "", false},
      {"{}", false, 0, false, 0, false, "", false},
      {"null", false, 0, false, 0, false, "", false},
      {nullptr, false, 0, false, 0, false, "", false},
  };
  for (const Case& c : cases) {
    const std::string name = c.value != nullptr ? c.value : "missing";
    Json::Value root;
    ASSERT_TRUE(ParseJsonObject(c.value != nullptr ? "{\"v\":" + std::string(c.value) + "}" : "{}", root)) << name;
    const Json::Value& value = JsonMember(root, "v");
    int32_t int32Value = 99;
    EXPECT_EQ(JsonInt32(value, int32Value), c.int32) << name;
    EXPECT_EQ(int32Value, c.int32 ? c.int32Value : 99) << name;
    int64_t int64Value = 99;
    EXPECT_EQ(JsonInt64(value, int64Value), c.int64) << name;
    EXPECT_EQ(int64Value, c.int64 ? c.int64Value : 99) << name;
    std::string text = "kept";
    EXPECT_EQ(JsonText(value, text), c.text) << name;
    EXPECT_EQ(text, c.text ? c.textValue : "kept") << name;
    EXPECT_EQ(JsonTextOrEmpty(value), c.textValue) << name;
    std::string integerOrText = "kept";
    EXPECT_EQ(JsonIntegerOrText(value, integerOrText), c.int64 || c.text) << name;
    EXPECT_EQ(integerOrText, c.int64 ? std::to_string(c.int64Value) : c.text ? c.textValue : "kept") << name;
    EXPECT_EQ(CopyJsonString(root, "v", text), c.text) << name;
    int32_t strict = 99;
    const bool integer = c.int32 && std::string(c.value).find('.') == std::string::npos;
    EXPECT_EQ(JsonInt32(value, strict, WholeReals::kRefused), integer) << name;
    double number = 0;
    EXPECT_EQ(JsonNumber(value, number), name[0] == '-' || (name[0] >= '0' && name[0] <= '9')) << name;
    bool boolean = false;
    EXPECT_EQ(JsonBool(value, boolean), c.boolean) << name;
    // Nothing read from a value that is no object or array throws.
    EXPECT_TRUE(JsonMember(value, "v").isNull()) << name;
    EXPECT_TRUE(JsonMember(JsonMember(value, "a"), "b").isNull()) << name;
    EXPECT_EQ(JsonElement(value, 0).isNull(), name != "[1]") << name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER

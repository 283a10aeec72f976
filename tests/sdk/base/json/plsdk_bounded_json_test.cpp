// The one reader of the SDK's JSON files and replies: strict as the library's parse, and refusing
// a text nested past the limit before its value can reach the library's recursion.
#include "sdk/base/json/plsdk_bounded_json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "nested_json.h"

namespace PelmorSDKPC {
namespace {

enum class BoundedRead { Value, ParseError, TooDeep };

BoundedRead ReadOf(const std::string& text) {
  try {
    parseBoundedJson(text);
    return BoundedRead::Value;
  } catch (const PLSDKJsonTooDeep&) {
    return BoundedRead::TooDeep;
  } catch (const nlohmann::json::parse_error&) {
    return BoundedRead::ParseError;
  }
}

TEST(PLSDKBoundedJson, TextsUpToTheLimitAreReadAndDeeperOnesRefused) {
  struct Case {
    const char* name;
    std::string text;
    BoundedRead read;
  };
  const std::string objectsAtLimit = [] {
    std::string text = "1";
    for (std::size_t i = 0; i < kPLSDKJsonDepthLimit; ++i) text = "{\"a\":" + text + "}";
    return text;
  }();
  const std::vector<Case> cases = {
      {"arrays at the limit", NestedJsonArrays(kPLSDKJsonDepthLimit), BoundedRead::Value},
      {"objects at the limit", objectsAtLimit, BoundedRead::Value},
      {"many values side by side at the limit",
       "[" + NestedJsonArrays(kPLSDKJsonDepthLimit - 1) + "," + NestedJsonArrays(kPLSDKJsonDepthLimit - 1) + "]",
       BoundedRead::Value},
      {"one level past the limit", NestedJsonArrays(kPLSDKJsonDepthLimit + 1), BoundedRead::TooDeep},
      {"an object past the limit", "{\"a\":" + NestedJsonArrays(kPLSDKJsonDepthLimit) + "}", BoundedRead::TooDeep},
      {"a hundred thousand levels", NestedJsonArrays(100000), BoundedRead::TooDeep},
      {"a hundred thousand levels never closed", std::string(100000, '['), BoundedRead::TooDeep},
      {"a syntax error", R"({"a":1,})", BoundedRead::ParseError},
      {"text after the value", R"({"a":1} x)", BoundedRead::ParseError},
      {"a comment", "{\"a\":1 // c\n}", BoundedRead::ParseError},
      {"nothing", "", BoundedRead::ParseError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadOf(c.text), c.read);
  }
}

TEST(PLSDKBoundedJson, AStreamReadsItsFirstValueOrAllOfIt) {
  std::istringstream whole(R"({"a":1} {"b":2})");
  EXPECT_THROW(parseBoundedJson(whole), nlohmann::json::parse_error);
  std::istringstream first(R"({"a":1} {"b":2})");
  EXPECT_EQ(parseBoundedJson(first, PLSDKJsonExtent::FirstValue), nlohmann::json({{"a", 1}}));
  std::istringstream deep(NestedJsonArrays(100000));
  EXPECT_THROW(parseBoundedJson(deep, PLSDKJsonExtent::FirstValue), PLSDKJsonTooDeep);
}

TEST(PLSDKBoundedJson, ReadingIntoADocumentKeepsWhatCameBeforeTheError) {
  nlohmann::json cut;
  std::istringstream cutText(R"({"a":1,"b":[2,)");
  EXPECT_THROW(parseBoundedJsonInto(cutText, cut), nlohmann::json::parse_error);
  EXPECT_EQ(cut, nlohmann::json({{"a", 1}, {"b", {2}}}));

  nlohmann::json deep;
  std::istringstream deepText("{\"a\":1,\"b\":" + NestedJsonArrays(100000) + "}");
  EXPECT_THROW(parseBoundedJsonInto(deepText, deep), PLSDKJsonTooDeep);
  EXPECT_EQ(deep["a"], 1);
}

}  // namespace
}  // namespace PelmorSDKPC

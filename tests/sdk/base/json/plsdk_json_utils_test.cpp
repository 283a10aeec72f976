#include "sdk/base/json/plsdk_json_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace PelmorSDKPC {
namespace {

const char* const kNotFound = "[PLSDK] [PLSDKJsonUtils] Key 'k' not found in JSON. Returning empty string.";
const char* const kWrongType =
    "[PLSDK] [PLSDKJsonUtils] Value for key 'k' is not a string, number, boolean, or null. Returning empty string.";

// The log lines a case expects: its warning alone, or none when it has none.
std::vector<std::string> LinesExpected(const std::string& warning) {
  if (warning.empty()) return {};
  return {warning};
}

TEST(PLSDKJsonUtilsTest, GetStringByMemberType) {
  struct Case {
    const char* name;
    nlohmann::json document;
    std::string text;
    std::string warning;  // empty: no line
  };
  const Case cases[] = {
      {"string", {{"k", "tok"}}, "tok", ""},
      {"true", {{"k", true}}, "true", ""},
      {"false", {{"k", false}}, "false", ""},
      {"zero", {{"k", 0}}, "0", ""},
      {"negative integer", {{"k", -12}}, "-12", ""},
      {"largest unsigned", {{"k", 18446744073709551615ULL}}, "18446744073709551615", ""},
      {"null without a warning", {{"k", nullptr}}, "", ""},
      {"object", {{"k", {{"a", 1}}}}, "", kWrongType},
      {"array", {{"k", {1, 2}}}, "", kWrongType},
      {"missing member", {{"other", "x"}}, "", kNotFound},
      {"looked up in an array", nlohmann::json::array({"k"}), "", kNotFound},
      {"looked up in a scalar", "k", "", kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(PLSDKJsonUtils::getString(c.document, "k"), c.text);
    EXPECT_EQ(log.lines(), LinesExpected(c.warning));
  }
}

TEST(PLSDKJsonUtilsTest, FloatsPrintSixDecimalsTrimmed) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.5, "1.5"},     {2.0, "2"},
      {0.0, "0"},       {100.25, "100.25"},
      {1e-7, "0"},      {0.1234567, "0.123457"},
      {-3.75, "-3.75"}, {1e20, "100000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKJsonUtils::getString({{"k", c.value}}, "k"), c.text) << c.value;
  }
}

TEST(PLSDKJsonUtilsTest, GetObjectByMemberType) {
  const char* const notFound = "[PLSDK] [PLSDKJsonUtils] Key 'k' not found in JSON. Returning empty object.";
  const char* const notObject = "[PLSDK] [PLSDKJsonUtils] Value for key 'k' is not an object. Returning empty object.";
  struct Case {
    const char* name;
    nlohmann::json document;
    nlohmann::json object;
    std::string warning;
  };
  const Case cases[] = {
      {"object", {{"k", {{"user", {{"id", 7}}}}}}, {{"user", {{"id", 7}}}}, ""},
      {"empty object", {{"k", nlohmann::json::object()}}, nlohmann::json::object(), ""},
      {"array", {{"k", {1, 2}}}, nlohmann::json::object(), notObject},
      {"null", {{"k", nullptr}}, nlohmann::json::object(), notObject},
      {"missing", {{"x", 1}}, nlohmann::json::object(), notFound},
      {"looked up in an array", nlohmann::json::array(), nlohmann::json::object(), notFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    nlohmann::json object = PLSDKJsonUtils::getObject(c.document, "k");
    EXPECT_TRUE(object.is_object());
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(log.lines(), LinesExpected(c.warning));
  }
}

}  // namespace
}  // namespace PelmorSDKPC

/*
 * Parses and writes JSON through jsoncpp with fixed settings and reads typed members from parsed
 * values. Every parse failure, returned or thrown, leaves the root null.
 */
#include "core/base/json/json_text.h"

#include <cmath>
#include <limits>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

namespace GAMELAUNCHER {

bool ParseJsonText(std::string_view text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["failIfExtra"] = false;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Parsed into a local, so root is only ever replaced by a complete value.
  Json::Value parsed;
  std::string errors;
  try {
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
      root = Json::Value();
      return false;
    }
  } catch (const std::exception&) {  // jsoncpp throws past its depth limit
    root = Json::Value();
    return false;
  }
  root = std::move(parsed);
  return true;
}

bool ParseJsonObject(std::string_view text, Json::Value& root) {
  // root is reset for a parsed non-object too, so callers never see a partial result.
  if (ParseJsonText(text, root) && root.isObject()) return true;
  root = Json::Value();
  return false;
}

std::string WriteCompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value) + "\n";
}

std::string WriteOneLineJson(const Json::Value& value) {
  std::string text = WriteCompactJson(value);
  // Drops the line feed that WriteCompactJson always appends.
  text.pop_back();
  return text;
}

std::string WriteStyledJson(const Json::Value& value) { return Json::StyledWriter().write(value); }

std::string WriteTabStyledJson(const Json::Value& value) { return value.toStyledString(); }

std::string JsonObjectString(std::string_view text, const char* key) {
  Json::Value root;
  std::string value;
  if (ParseJsonObject(text, root)) CopyJsonString(root, key, value);
  return value;
}

bool CopyJsonString(const Json::Value& object, const char* key, std::string& out) {
  // A non-object and a missing member both yield null; out is left untouched whenever false is
  // returned.
  const Json::Value* member = object.isObject() ? object.find(key, key + std::char_traits<char>::length(key)) : nullptr;
  if (member == nullptr || !member->isString()) return false;
  out = member->asString();
  return true;
}

bool JsonWholeInt32(const Json::Value& value, int32_t& out) {
  if (value.isInt()) {
    out = value.asInt();
    return true;
  }
  // A real value such as 7.0 gives 7. 7.5, NaN, infinities and values outside -2147483648 to
  // 2147483647 return false with out untouched.
  if (!value.isDouble()) return false;
  const double number = value.asDouble();
  if (!std::isfinite(number) || std::trunc(number) != number) return false;
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(number);
  return true;
}

}  // namespace GAMELAUNCHER

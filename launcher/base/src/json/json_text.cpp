/*
 * Wraps JsonCpp writers to give four text forms of a value: compact with a trailing newline, the
 * same on one line, and two styled layouts.
 */
#include "core/base/json/json_text.h"

#include <json/writer.h>

namespace GAMELAUNCHER {

std::string WriteCompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value) + "\n";
}

std::string WriteOneLineJson(const Json::Value& value) {
  std::string text = WriteCompactJson(value);
  // Removes the newline that WriteCompactJson always appends.
  text.pop_back();
  return text;
}

std::string WriteStyledJson(const Json::Value& value) { return Json::StyledWriter().write(value); }

std::string WriteTabStyledJson(const Json::Value& value) { return value.toStyledString(); }

}  // namespace GAMELAUNCHER

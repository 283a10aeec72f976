// The launcher's JSON rules, in one place: how its data files are read (jsoncpp, comments allowed,
// whatever follows the root value ignored, since enciphered files keep their padding) and how texts
// are written (compact or styled, members in byte order of their keys, one line feed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <json/value.h>

namespace GAMELAUNCHER {

// False (root left null) when the text does not parse; never throws.
bool ParseJsonText(std::string_view text, Json::Value& root);
// ParseJsonText that also requires an object at the root.
bool ParseJsonObject(std::string_view text, Json::Value& root);

// The compact form: no blanks, non-ASCII escaped as \uXXXX, a line feed after the last brace.
std::string WriteCompactJson(const Json::Value& value);
// jsoncpp's styled form (its StyledWriter): one member per line indented by three blanks, " : "
// between name and value, short arrays of plain values on one line, non-ASCII escaped, a line
// feed at the end. Halls and caches read it, so its blanks are part of the format.
std::string WriteStyledJson(const Json::Value& value);
// The same layout indented by one TAB per level: jsoncpp's Value::toStyledString.
std::string WriteTabStyledJson(const Json::Value& value);

// Copies member key into out only when it is a JSON string; true when it did.
bool CopyJsonString(const Json::Value& object, const char* key, std::string& out);
// A whole number in the signed 32-bit range (a real number without a fraction counts too).
bool JsonWholeInt32(const Json::Value& value, int32_t& out);

}  // namespace GAMELAUNCHER

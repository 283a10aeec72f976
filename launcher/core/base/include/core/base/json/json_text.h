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
// The compact form without its line feed, for a text that ends where the JSON ends.
std::string WriteOneLineJson(const Json::Value& value);
// jsoncpp's two styled forms. Halls, pages and caches read them, so their blanks are part of
// the format; both escape non-ASCII as \uXXXX, put " : " between name and value and end with a
// line feed.
// StyledWriter's: three blanks per level, an object or array opened on its name's line, an array
// of plain values that fits in the line written on it as "[ 1, 2 ]".
std::string WriteStyledJson(const Json::Value& value);
// Value::toStyledString's: one TAB per level, a non-empty object or array opened on a line of its
// own, one array element per line.
std::string WriteTabStyledJson(const Json::Value& value);

// Copies member key into out only when it is a JSON string; true when it did.
bool CopyJsonString(const Json::Value& object, const char* key, std::string& out);
// The string member key of the JSON object text; "" when the text is no object or the member no
// string.
std::string JsonObjectString(std::string_view text, const char* key);
// A whole number in the signed 32-bit range (a real number without a fraction counts too).
bool JsonWholeInt32(const Json::Value& value, int32_t& out);

}  // namespace GAMELAUNCHER

// How the launcher writes JSON texts (compact or styled, members in byte order of their keys, one
// line feed). Reading is the support library's outside JSON reader, included here for the callers
// that do both.
#pragma once

#include <string>

#include <json/value.h>

#include "support/json/outside_json.h"

namespace GAMELAUNCHER {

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

}  // namespace GAMELAUNCHER

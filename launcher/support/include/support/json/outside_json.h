// Reading JSON that comes from outside the launcher (service replies, page commands, hall, lobby and
// game messages, caches and records). Nothing here throws, whatever the text holds: a value of the
// wrong type or out of the target's range is read as missing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <json/value.h>

namespace GAMELAUNCHER {

// False (root left null) when the text does not parse. Comments are allowed and whatever follows
// the root value is ignored, since enciphered files keep their padding.
bool ParseJsonText(std::string_view text, Json::Value& root);
// ParseJsonText that also requires an object at the root.
bool ParseJsonObject(std::string_view text, Json::Value& root);

// The member key of object; a null value when object is no object or has no such member.
const Json::Value& JsonMember(const Json::Value& object, const char* key);
// The element index of array; a null value when array is no array or too short.
const Json::Value& JsonElement(const Json::Value& array, Json::ArrayIndex index);

// Whether a real without a fraction (3.0, within 2^53 where a real still stands for one integer
// only) counts as an integer.
enum class WholeReals { kAccepted, kRefused };
// An integer within the target's range. True and out set only then.
bool JsonInt32(const Json::Value& value, int32_t& out, WholeReals reals = WholeReals::kAccepted);
bool JsonInt64(const Json::Value& value, int64_t& out, WholeReals reals = WholeReals::kAccepted);
// Any JSON number, as a real.
bool JsonNumber(const Json::Value& value, double& out);
// A JSON true or false.
bool JsonBool(const Json::Value& value, bool& out);
// The value's text only when it is a JSON string.
bool JsonText(const Json::Value& value, std::string& out);
// The value's text when it is a JSON string, "" otherwise.
std::string JsonTextOrEmpty(const Json::Value& value);
// A JSON string as it is, or a signed 64-bit integer (JsonInt64) as its decimal text.
bool JsonIntegerOrText(const Json::Value& value, std::string& out, WholeReals reals = WholeReals::kAccepted);

// Copies member key into out only when it is a JSON string; true when it did.
bool CopyJsonString(const Json::Value& object, const char* key, std::string& out);
// The string member key of the JSON object text; "" when the text is no object or the member no
// string.
std::string JsonObjectString(std::string_view text, const char* key);

}  // namespace GAMELAUNCHER

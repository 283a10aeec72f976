/*
 * Reads game messages as JSON objects carrying an integer "cmd", and reads typed fields from them.
 * IntegerValue accepts only JSON integer types within the int32 range. ParseGameCommand keeps only
 * the text before the first NUL. ReadResultCode is more lenient: it takes null as 0, booleans as 0
 * or 1, and truncates reals.
 */
#include "core/app/relay/game_command.h"

#include <cmath>
#include <limits>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {
namespace {

// Held as int64 so they compare directly with Json::Int64.
constexpr int64_t kMinInt32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// A JSON integer (never a real, even a whole one) in the 32-bit range.
std::optional<int32_t> IntegerValue(const Json::Value& value) {
  if (value.type() == Json::intValue) {
    const Json::Int64 number = value.asInt64();
    if (number >= kMinInt32 && number <= kMaxInt32) return static_cast<int32_t>(number);
  } else if (value.type() == Json::uintValue) {
    const Json::UInt64 number = value.asUInt64();
    if (number <= static_cast<Json::UInt64>(kMaxInt32)) return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

}  // namespace

std::optional<GameCommand> ParseGameCommand(std::string_view message) {
  GameCommand command;
  // With no NUL, find returns npos and substr keeps the whole message. Example: "{\"cmd\":262}"
  // followed by NUL and trailing bytes parses only the object.
  if (!ParseJsonObject(message.substr(0, message.find('\0')), command.root)) return std::nullopt;
  // A "cmd" written as text ("262") is no command.
  const std::optional<int32_t> number = IntegerValue(command.root["cmd"]);
  // A real such as 262.0 is also no command.
  if (!number) return std::nullopt;
  command.cmd = *number;
  return command;
}

std::optional<int32_t> ReadResultCode(const Json::Value& object, const char* key) {
  const Json::Value& value = object[key];
  switch (value.type()) {
    case Json::nullValue:
      // A missing key reads as null, so an absent code counts as 0.
      return 0;
    case Json::booleanValue:
      return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
      return IntegerValue(value);
    case Json::realValue: {
      // Truncation is toward zero: 3.9 gives 3 and -2.7 gives -2. NaN fails both comparisons and
      // gives nothing.
      const double cut = std::trunc(value.asDouble());
      if (cut >= static_cast<double>(kMinInt32) && cut <= static_cast<double>(kMaxInt32)) {
        return static_cast<int32_t>(cut);
      }
      return std::nullopt;
    }
    default:
      // Strings, arrays and objects give nothing.
      return std::nullopt;
  }
}

// Missing, non-integer and out-of-range values all give 0, so they cannot be told apart.
int32_t ReadIntOrZero(const Json::Value& object, const char* key) { return IntegerValue(object[key]).value_or(0); }

std::string ReadTextOrEmpty(const Json::Value& object, const char* key) {
  std::string text;
  CopyJsonString(object, key, text);
  return text;
}

}  // namespace GAMELAUNCHER

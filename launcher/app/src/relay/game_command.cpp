/*
 * Parses a game message into a JSON object whose "cmd" is a 32-bit integer, and reads fields from
 * commands leniently. ReadResultCode accepts booleans, integers and reals; the other readers fall
 * back to 0 or to empty text.
 */
#include "core/app/relay/game_command.h"

#include <cmath>
#include <limits>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {
namespace {

constexpr int64_t kMinInt32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// A JSON integer (never a real, even a whole one) in the 32-bit range.
std::optional<int32_t> IntegerValue(const Json::Value& value) {
  int32_t number = 0;
  if (!JsonInt32(value, number, WholeReals::kRefused)) return std::nullopt;
  return number;
}

}  // namespace

std::optional<GameCommand> ParseGameCommand(std::string_view message) {
  GameCommand command;
  // Anything after the first NUL is ignored; a message without one is parsed whole.
  if (!ParseJsonObject(message.substr(0, message.find('\0')), command.root)) return std::nullopt;
  // A "cmd" written as text ("262") is no command.
  const std::optional<int32_t> number = IntegerValue(JsonMember(command.root, "cmd"));
  if (!number) return std::nullopt;
  command.cmd = *number;
  return command;
}

std::optional<int32_t> ReadResultCode(const Json::Value& object, const char* key) {
  const Json::Value& value = JsonMember(object, key);
  bool flag = false;
  double real = 0;
  // A missing code reads as 0, which the dispatcher treats as success.
  if (value.isNull()) return 0;
  if (JsonBool(value, flag)) return flag ? 1 : 0;
  // A JSON integer outside the 32-bit range is refused here, not truncated.
  if (value.type() == Json::intValue || value.type() == Json::uintValue) return IntegerValue(value);
  if (!JsonNumber(value, real)) return std::nullopt;
  // Reals are cut toward zero: 2.9 gives 2, and -1.7 gives -1.
  const double cut = std::trunc(real);
  if (cut >= static_cast<double>(kMinInt32) && cut <= static_cast<double>(kMaxInt32)) return static_cast<int32_t>(cut);
  return std::nullopt;
}

// A missing key, text, a real or an out-of-range integer all read as 0.
int32_t ReadIntOrZero(const Json::Value& object, const char* key) { return IntegerValue(JsonMember(object, key)).value_or(0); }

std::string ReadTextOrEmpty(const Json::Value& object, const char* key) {
  std::string text;
  CopyJsonString(object, key, text);
  return text;
}

}  // namespace GAMELAUNCHER

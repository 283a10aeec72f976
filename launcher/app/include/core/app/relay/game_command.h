// One message of the game read as a command: a JSON object whose "cmd" is a JSON integer in the
// signed 32-bit range. The readers give each key's value under the rules the commands share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

namespace GAMELAUNCHER {

struct GameCommand {
  int32_t cmd = 0;
  Json::Value root;  // an object
};

// Nothing for a text that is no JSON object (read up to its first NUL) or has no usable "cmd".
std::optional<GameCommand> ParseGameCommand(std::string_view message);

// "code": missing or null counts as 0, true as 1, false as 0, a real in range is cut toward zero.
// Nothing for any other value (a text, an array, an object, a number out of the 32-bit range).
std::optional<int32_t> ReadResultCode(const Json::Value& object, const char* key);
// An integer in the 32-bit range, else 0.
int32_t ReadIntOrZero(const Json::Value& object, const char* key);
// A JSON string, else "".
std::string ReadTextOrEmpty(const Json::Value& object, const char* key);

}  // namespace GAMELAUNCHER

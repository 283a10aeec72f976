// A login reply of the account service, and the anti-addiction query that may refuse it.
#pragma once

#include <atomic>
#include <ctime>
#include <string>

#include <json/value.h>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

struct MobileGameLogin {
  std::string sessionId;
  std::string sessionKey;
  std::string uuid;
  std::string token;
  std::string username;
  std::string opId;
  std::string opGameId;
  std::string loginTs;
};

// True only for a JSON object whose "status" is the integer 0 and whose "data" holds a uuid that
// IsPageFileId takes; the other members are copied when they are strings.
bool ParseMobileGameLogin(const std::string& reply, MobileGameLogin& login);
// The sequence after the decimal sequence text (its leading number, as std::stoll reads it); a
// text that is no number, or whose successor would overflow, counts as 0.
std::string NextMobileGameSequence(const std::string& sequence);

// True when an account's cache record names both QR op ids, as the QR game's quick login needs.
bool HoldsMobileGameQrOpIds(const Json::Value& record);

// The anti-addiction query's form body, its sign last.
std::string MobileGameAntiAddictionBody(const GameConfig& config, const std::string& uuid, std::time_t now);
// IsMobileGamePlayBlocked for the account of a login reply (ParseMobileGameLogin); false for a
// reply that is no login, which asks nothing.
bool IsMobileGameLoginBlocked(const GameConfig& config, const std::string& reply, const std::atomic<bool>& stop);
// True when the service answers that the account may not play now; false when it allows it, or
// after two calls without an answer (logged). An empty uuid asks nothing.
bool IsMobileGamePlayBlocked(const GameConfig& config, const std::string& uuid, const std::atomic<bool>& stop);

}  // namespace GAMELAUNCHER

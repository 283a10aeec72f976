// What a reply of the WangYou account service's login, registration or quick login says, and the
// warning record of a refused one.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "channels/shared/page_login/page_login_warning.h"
#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

// The session of a login, as the account's cache record keeps it.
struct WangYouSession {
  std::string sessionId;
  std::string sessionKey;
  std::string uuid;
  std::string token;
  std::string sequence;
};

// The cache record of the session, made on this device.
Json::Value WangYouSessionRecord(const WangYouSession& session, const std::string& deviceId);

// The page commands that lead to the call.
enum class WangYouLoginKind { kLogin = 0, kQuickLogin = 3, kRegister = 6 };

struct WangYouLoginReply {
  enum class Outcome {
    kAccepted,    // a session for an account id the cache may use
    kRefused,     // an integer "status" other than 0
    kUnreadable,  // no JSON object, or a session without a usable account id
  };
  Outcome outcome = Outcome::kUnreadable;
  int status = 0;
  std::string desc;
  WangYouSession session;  // sessionId, sessionKey, uuid, token of "data"
  std::string username;
  std::string account;  // "childrenAccount", else "account"
  std::string loginTs;
};

WangYouLoginReply ReadWangYouLoginReply(const std::string& text);

// A session's sequence counter: a decimal text in the 32-bit range, anything else counts as 0.
int64_t WangYouSequenceValue(const std::string& text);

// Refused statuses the page deals with itself: no warning.
bool IsQuietWangYouStatus(int status);

// The warning of a refused login reply of that kind; encodedUserName is the base64 of the user
// name tried.
PageLoginWarning LoginWarningFor(WangYouLoginKind kind, const WangYouLoginReply& reply, const std::string& replyText,
                                 const std::string& encodedUserName);

}  // namespace GAMELAUNCHER

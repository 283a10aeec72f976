// The hall's login message ("msg_id" "1") and what the launcher makes of it: the hall's session
// ids, kept for the replies, and the login data the game gets when it asks.
#pragma once

#include <string>

#include <json/value.h>

namespace GAMELAUNCHER {

struct VeltroveSession {
  std::string vtvId;
  std::string clientId;
  std::string msgId;
};

// Takes the session ids that are strings into session; returns the login data for the game when
// the message's "code" object holds the code 0, else "".
std::string ReadVeltroveLogin(const Json::Value& message, VeltroveSession& session);

// The player's id in an account of the hall: the part after its one "_", or the account itself.
std::string VeltroveUserId(const std::string& account);

}  // namespace GAMELAUNCHER

/*
 * Turns the hall's login message into session ids and the login JSON handed to the game:
 * ReadVeltroveLogin copies the ids, checks code.code, and LoginData builds a fixed-shape object
 * from the account, type and ticket.
 */
#include "channels/home/veltrove/veltrove_login.h"

#include <vector>

#include "core/base/json/json_text.h"
#include "support/text/string_trim.h"

namespace GAMELAUNCHER {
namespace {

std::string LoginData(const std::string& userId, const std::string& loginType, const std::string& ticket) {
  Json::Value data;
  data["status"] = 1;
  data["msg"] = "\xE6\x88\x90\xE5\x8A\x9F";
  data["esdk_ticket"] = ticket;
  data["userinfo"]["user_id"] = userId;
  data["userinfo"]["login_sdk_name"] = loginType;
  data["data"] = "";
  return WriteCompactJson(data);
}

}  // namespace

// The ids are copied before the code check, so a refused login still updates the session while
// returning "".
std::string ReadVeltroveLogin(const Json::Value& message, VeltroveSession& session) {
  if (!message.isObject()) return "";
  CopyJsonString(message, "vtv_id", session.vtvId);
  CopyJsonString(message, "client_id", session.clientId);
  CopyJsonString(message, "msg_id", session.msgId);
  const Json::Value& answer = JsonMember(message, "code");
  int32_t code = -1;
  if (!JsonInt32(JsonMember(answer, "code"), code) || code != 0) return "";
  const Json::Value& data = JsonMember(answer, "data");
  return LoginData(VeltroveUserId(JsonTextOrEmpty(JsonMember(data, "account"))),
                   JsonTextOrEmpty(JsonMember(data, "type")),
                   JsonTextOrEmpty(JsonMember(JsonMember(data, "game_data"), "esdk_ticket")));
}

// Example: "ab_ 123" gives "123", the part after the "_" trimmed, while "a_b_c" and "abc" come
// back whole.
std::string VeltroveUserId(const std::string& account) {
  const std::size_t cut = account.find('_');
  if (cut == std::string::npos || account.find('_', cut + 1) != std::string::npos) return account;
  return TrimA(account.substr(cut + 1));
}

}  // namespace GAMELAUNCHER

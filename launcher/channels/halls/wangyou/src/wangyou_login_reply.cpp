/*
 * Reads the WangYou login service's JSON replies into sessions and outcomes. It also shapes stored
 * and replied values for the channel: the session record kept per device, a checked sequence
 * number, the set of quiet statuses and the page warning for a refused login. A non-zero status
 * makes a refusal. Otherwise acceptance rests only on the uuid being a valid page file id.
 */
#include "channels/halls/wangyou/wangyou_login_reply.h"

#include "channels/shared/page_login/page_file_id.h"
#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {

Json::Value WangYouSessionRecord(const WangYouSession& session, const std::string& deviceId) {
  Json::Value record(Json::objectValue);
  record["device_id"] = deviceId;
  record["sequence"] = session.sequence;
  record["sessionId"] = session.sessionId;
  record["sessionKey"] = session.sessionKey;
  record["token"] = session.token;
  record["uuid"] = session.uuid;
  return record;
}

WangYouLoginReply ReadWangYouLoginReply(const std::string& text) {
  WangYouLoginReply reply;
  Json::Value root;
  if (!ParseJsonObject(text, root)) return reply;
  int32_t status = 0;
  // A missing or non-integer status counts as success and falls through to the data.
  if (JsonInt32(JsonMember(root, "status"), status) && status != 0) {
    reply.outcome = WangYouLoginReply::Outcome::kRefused;
    reply.status = status;
    if (!CopyJsonString(root, "desc", reply.desc)) reply.desc = "no desc.";
    return reply;
  }
  const Json::Value& data = JsonMember(root, "data");
  if (data.isObject()) {
    CopyJsonString(data, "sessionId", reply.session.sessionId);
    CopyJsonString(data, "sessionKey", reply.session.sessionKey);
    CopyJsonString(data, "uuid", reply.session.uuid);
    CopyJsonString(data, "token", reply.session.token);
    MaskInLog(reply.session.sessionKey);
    MaskInLog(reply.session.token);
    CopyJsonString(data, "username", reply.username);
    // childrenAccount wins over account when both are present.
    if (!CopyJsonString(data, "childrenAccount", reply.account)) CopyJsonString(data, "account", reply.account);
    JsonIntegerOrText(JsonMember(data, "loginTs"), reply.loginTs);
  }
  // Without an account id there is no player, and nothing the cache may be written for.
  if (IsPageFileId(reply.session.uuid)) reply.outcome = WangYouLoginReply::Outcome::kAccepted;
  return reply;
}

int64_t WangYouSequenceValue(const std::string& text) {
  // At most ten digits, so the sum can't overflow int64; "abc", "" and "4294967296" all give 0.
  if (text.empty() || text.size() > 10) return 0;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value > INT32_MAX ? 0 : value;
}

// True for exactly the six statuses listed, false for any other.
bool IsQuietWangYouStatus(int status) {
  switch (status) {
    case 15:
    case 16:
    case 17:
    case 102:
    case 201:
    case 203:
      return true;
    default:
      return false;
  }
}

PageLoginWarning LoginWarningFor(WangYouLoginKind kind, const WangYouLoginReply& reply, const std::string& replyText,
                                 const std::string& encodedUserName) {
  PageLoginAttempt attempt = PageLoginAttempt::kLogin;
  if (kind == WangYouLoginKind::kQuickLogin) attempt = PageLoginAttempt::kAutoLogin;
  if (kind == WangYouLoginKind::kRegister) attempt = PageLoginAttempt::kRegister;
  // Quick login maps to the auto-login attempt, register to register, and every other kind to a
  // plain login; the status goes as decimal text.
  return PageLoginWarningFor(attempt, std::to_string(reply.status), reply.desc, replyText, encodedUserName);
}

}  // namespace GAMELAUNCHER

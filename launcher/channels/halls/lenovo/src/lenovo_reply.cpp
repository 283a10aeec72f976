/*
 * Sorts the SDK's login reply into logged in, refused or unusable, and copies the player's strings
 * out of it.
 */
#include "channels/halls/lenovo/lenovo_reply.h"

#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {

LenovoReply ReadLenovoReply(const std::string& utf8) {
  LenovoReply reply;
  Json::Value root;
  if (!ParseJsonObject(utf8, root)) return reply;
  std::string retcode;
  // A retcode that is missing or not a string counts as a login, e.g. {"retcode":0} logs in.
  if (CopyJsonString(root, "retcode", retcode) && retcode != "success") {
    reply.verdict = LenovoVerdict::kRefused;
    return reply;
  }
  reply.verdict = LenovoVerdict::kLoggedIn;
  CopyJsonString(root, "age", reply.age);
  const Json::Value& data = JsonMember(root, "data");
  // Without a "data" object, tgt and token stay empty while the verdict stays kLoggedIn.
  if (data.isObject()) {
    CopyJsonString(data, "tgt", reply.tgt);
    CopyJsonString(data, "token", reply.token);
  }
  MaskInLog(reply.tgt);
  MaskInLog(reply.token);
  return reply;
}

}  // namespace GAMELAUNCHER

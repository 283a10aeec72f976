/*
 * Reads the account service's replies and rewrites them for the login page. ReadKovexLoginReply
 * classifies a login or registration reply by comparing its "code" with the expected one. Both it
 * and KovexVfCodePageReply hand the page the reply's own JSON, with "status" set and "message"
 * copied into "desc".
 */
#include "channels/home/kovex/kovex_login_reply.h"

#include <cstdint>

#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {
namespace {

int CodeOf(const Json::Value& root) {
  int32_t code = -1;
  // A missing or non-int32 code reads as -1, which matches neither expected code.
  if (!JsonInt32(JsonMember(root, "code"), code)) return -1;
  return code;
}

// "message" copied into "desc", written compactly without a line feed.
std::string PageText(Json::Value& root, int status) {
  root["status"] = status;
  // find takes the name as a begin/end pair, here the seven characters of "message". A missing
  // member gives null, and "desc" is left as it was.
  const Json::Value* message = root.find("message", "message" + 7);
  if (message && message->isString()) root["desc"] = *message;
  std::string text = WriteCompactJson(root);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

KovexLoginReply ReadKovexLoginReply(const std::string& text, int expectedCode) {
  KovexLoginReply reply;
  reply.pageText = text;
  reply.message = "no desc.";
  Json::Value root;
  if (!ParseJsonObject(text, root)) return reply;
  reply.code = CodeOf(root);
  CopyJsonString(root, "message", reply.message);
  if (reply.code != expectedCode) {
    reply.outcome = KovexLoginReply::Outcome::kRefused;
    reply.pageText = PageText(root, 1);
    return reply;
  }
  reply.outcome = KovexLoginReply::Outcome::kAccepted;
  CopyJsonString(root, "accessToken", reply.accessToken);
  MaskInLog(reply.accessToken);
  CopyJsonString(root, "userId", reply.userId);
  CopyJsonString(root, "timestamp", reply.timestamp);
  reply.pageText = PageText(root, 0);
  return reply;
}

bool IsQuietKovexCode(int code) { return code == 1 || code == 1000 || code == 1001 || code == 1004; }

std::string KovexVfCodePageReply(const std::string& text) {
  Json::Value root;
  if (!ParseJsonObject(text, root)) return text;
  const int code = CodeOf(root);
  // Status is 0 for code 1000, 1 for 2024 and 2 for anything else, such as 1002 or a missing code
  // (-1).
  return PageText(root, code == 1000 ? 0 : code == 2024 ? 1 : 2);
}

}  // namespace GAMELAUNCHER

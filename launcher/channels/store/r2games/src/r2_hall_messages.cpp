/*
 * Builds the JSON texts the launcher sends over the R2Games link and reads the hall's notices. The
 * requests share the members that AddCommonMembers writes, and all but the payment are written in
 * compact form. MaskedR2Text replaces the login text before masking secrets, so the result is fit
 * for a log.
 */
#include "channels/store/r2games/r2_hall_messages.h"

#include <algorithm>

#include "core/base/json/json_text.h"
#include "support/log/secret_mask.h"

namespace GAMELAUNCHER {
namespace {

void AddCommonMembers(Json::Value& request, const std::string& action, const std::string& actionId) {
  request["action"] = action;
  request["version"] = 1;
  request["action_id"] = actionId;
}

}  // namespace

std::string R2ActionRequest(const std::string& action, const std::string& actionId) {
  Json::Value request(Json::objectValue);
  AddCommonMembers(request, action, actionId);
  return WriteCompactJson(request);
}

std::string R2LoginReport(const std::string& actionId, const std::string& gameStatus) {
  Json::Value request(Json::objectValue);
  AddCommonMembers(request, "login_report", actionId);
  // "0" gives 0, while "00", "" or "1" give 1.
  request["login_status"] = gameStatus == "0" ? 0 : 1;
  return WriteCompactJson(request);
}

std::string R2OpenWindowRequest(const std::string& actionId, const std::string& url) {
  Json::Value request(Json::objectValue);
  AddCommonMembers(request, "open_window", actionId);
  request["url"] = url;
  return WriteCompactJson(request);
}

std::optional<std::string> R2PayRequest(const std::string& actionId, const std::string& gameParams) {
  // Starts from the game's own object, so its members stay; the common members and is_sub then
  // overwrite any members with the same names.
  Json::Value request;
  if (!ParseJsonObject(gameParams, request)) return std::nullopt;
  AddCommonMembers(request, "pay", actionId);
  request["is_sub"] = 0;
  std::string text = WriteStyledJson(request);
  // Removes the styled writer's indentation and line breaks, because a TAB left in would end the
  // frame early.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n'; }), text.end());
  return text;
}

std::string R2PassiveCloseReply(const std::string& actionId, bool gameHasWindow) {
  Json::Value reply(Json::objectValue);
  // A reply names itself with return_action, where a request uses action.
  reply["return_action"] = "passive_close_game";
  reply["version"] = 1;
  reply["action_id"] = actionId;
  reply["code"] = gameHasWindow ? 0 : 1;
  reply["msg"] = "close";
  return WriteCompactJson(reply);
}

std::optional<R2HallNotice> ReadR2HallNotice(const std::string& text) {
  Json::Value parsed;
  if (!ParseJsonObject(text, parsed)) return std::nullopt;
  const Json::Value& notice = parsed;
  R2HallNotice read;
  // return_action wins over action, and name stays "" when neither is a string.
  if (!CopyJsonString(notice, "return_action", read.name)) CopyJsonString(notice, "action", read.name);
  int32_t code = 0;
  // A code that is not a 32-bit integer leaves the default 0.
  if (JsonInt32(JsonMember(notice, "code"), code)) read.code = code;
  CopyJsonString(JsonMember(notice, "data"), "login_param", read.loginParam);
  return read;
}

std::string R2LoginUid(const std::string& loginParam) {
  Json::Value login;
  std::string uid;
  // Text that is not an object, or has no string uid, gives "".
  if (ParseJsonObject(loginParam, login)) CopyJsonString(login, "uid", uid);
  return uid;
}

std::string MaskedR2Text(const std::string& text) {
  Json::Value message;
  // Text that is not a JSON object is masked as plain text.
  if (!ParseJsonObject(text, message)) return MaskSecrets(text);
  // Membership is checked first, because operator[] on a non-const Json::Value would add a missing
  // "data" member.
  Json::Value* data = message.isMember("data") ? &message["data"] : nullptr;
  // login_param is replaced only when "data" is an object that contains it.
  if (data && data->isObject() && data->isMember("login_param")) (*data)["login_param"] = "***";
  return MaskSecrets(WriteCompactJson(message));
}

}  // namespace GAMELAUNCHER

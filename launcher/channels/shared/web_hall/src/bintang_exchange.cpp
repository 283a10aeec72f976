/*
 * Turns the code exchange's JSON reply into the optional fields of BintangReply, builds the login
 * cookie from them in either hall's form, fetches the reply with the shared timeout and masks a
 * reply for the log. ParseBintangReply's result is what BintangCookie reads; MaskBintangReply only
 * shapes text for logging.
 */
#include "channels/shared/web_hall/bintang_exchange.h"

#include <json/value.h>

#include "channels/shared/web_hall/web_hall_settings.h"
#include "core/base/json/json_text.h"
#include "support/log/secret_mask.h"
#include "support/net/http_client.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

// A member that CopyJsonString cannot copy, a missing one included, comes back as nullopt rather
// than as an empty text.
std::optional<std::string> StringMember(const Json::Value& object, const char* name) {
  std::string text;
  if (!CopyJsonString(object, name, text)) return std::nullopt;
  return text;
}

}  // namespace

std::optional<BintangReply> ParseBintangReply(const std::string& text) {
  Json::Value root;
  if (!ParseJsonObject(text, root) || !JsonMember(root, "data").isObject()) return std::nullopt;
  const Json::Value& data = JsonMember(root, "data");
  return BintangReply{StringMember(data, "nickname"), StringMember(data, "username"), StringMember(data, "auth"),
                      StringMember(data, "account"), StringMember(data, "origin_ad_ext")};
}

// Only the nickname is form-encoded; each pair ends in ';' but the account, which comes last.
// Nickname "Ann", auth "x", account "": the Dravon form gives "ovra_UNICKNAME=Ann;ovra_UAUTH=x;",
// while DvT3 writes " =" throughout and adds "ovra_ACCOUNT =".
std::string BintangCookie(const BintangReply& reply, BintangCookieForm form) {
  const bool dvt3 = form == BintangCookieForm::DvT3;
  const char* equals = dvt3 ? " =" : "=";
  std::string cookie;
  if (reply.nickname) cookie += std::string("ovra_UNICKNAME") + equals + UrlEncodeForm(*reply.nickname) + ";";
  if (reply.username) cookie += std::string("ovra_external_account") + equals + *reply.username + ";";
  if (reply.auth) cookie += std::string("ovra_UAUTH") + equals + *reply.auth + ";";
  if (reply.account && (dvt3 || !reply.account->empty())) cookie += std::string("ovra_ACCOUNT") + equals + *reply.account;
  return cookie;
}

int FetchBintangReply(const std::string& bintangUrl, const std::string& code, std::string& response) {
  HttpClient client;
  return client.Get(bintangUrl + "?code=" + code, response, L"", "", kBintangTimeoutSeconds);
}

std::string MaskBintangReply(const std::string& text) {
  Json::Value root;
  if (!ParseJsonObject(text, root)) return MaskSecrets(text);
  // isMember is asked first so that operator[] does not add a "data" member to a reply that has
  // none.
  if (root.isMember("data") && root["data"].isObject() && root["data"]["auth"].isString()) root["data"]["auth"] = "***";
  std::string masked = MaskSecrets(WriteCompactJson(root));
  // One trailing newline of the written JSON is dropped so that the log line stays a single line.
  if (!masked.empty() && masked.back() == '\n') masked.pop_back();
  return masked;
}

}  // namespace GAMELAUNCHER

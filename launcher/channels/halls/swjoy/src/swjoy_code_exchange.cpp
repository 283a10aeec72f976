/*
 * Turns the login code into account data: it builds the exchange URL, fetches it with a
 * time-limited GET and parses the JSON reply. ok is set only when
 * data.loginResultJson.logininfo.account is a string. The caller reads swMsg even when ok is
 * false.
 */
#include "channels/halls/swjoy/swjoy_code_exchange.h"

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/secret_mask.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

std::string SwjoyExchangeUrl(const GameConfig& config, const std::string& code) {
  return config.mainDomain + "?server_id=1&op_id=" + UrlEncode(config.opId) + "&game_id=" + UrlEncode(config.gameId) +
         "&code=" + UrlEncode(code);
}

SwjoyLoginData ReadSwjoyExchangeReply(const std::string& reply) {
  SwjoyLoginData login;
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return login;
  int32_t code = 0;
  // A missing or non-integer "code" passes; only an integer other than 1 rejects the reply.
  if (JsonInt32(JsonMember(root, "code"), code) && code != 1) return login;
  const Json::Value& data = JsonMember(root, "data");
  if (!data.isObject()) return login;
  // swMsg holds the whole "data" object as compact JSON, even when the account turns out to be
  // missing.
  login.swMsg = WriteCompactJson(data);
  const Json::Value& result = JsonMember(data, "loginResultJson");
  if (!result.isObject() || !JsonMember(result, "logininfo").isObject()) return login;
  login.ok = CopyJsonString(JsonMember(result, "logininfo"), "account", login.swAccount);
  return login;
}

SwjoyLoginData ExchangeSwjoyCode(const std::string& url, int timeoutSeconds) {
  HttpClient client;
  std::string reply;
  const int result = client.Get(url, reply, L"", "", timeoutSeconds);
  WriteLog(L"[sw game hall] from web login ret data(%s)", Utf8ToWide(MaskSecrets(reply)).c_str());
  // Any result other than kHttpOk gives a default SwjoyLoginData with ok false; the reply has
  // already been logged with its secrets masked.
  if (result != kHttpOk) return {};
  return ReadSwjoyExchangeReply(reply);
}

}  // namespace GAMELAUNCHER

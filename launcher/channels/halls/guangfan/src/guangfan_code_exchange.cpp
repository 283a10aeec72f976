/*
 * Exchanges a GuangFan login code for the player's login data. ExchangeGuangFanCode GETs the
 * micro-login address, and ReadAnswer checks the reply's integer code. StoreLoginData then writes
 * the token, the compact login_data JSON and its account into the GameConfig. Only a stored
 * account counts as success; a failed exchange logs the reply with secrets masked.
 */
#include "channels/halls/guangfan/guangfan_code_exchange.h"

#include <json/value.h>

#include "channels/halls/guangfan/guangfan_settings.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kExchangeFailed = 1;

// Stores what a "code" 0 answer's data holds; 0 once the account is stored.
int StoreLoginData(GameConfig& config, const Json::Value& data) {
  std::string token;
  // The token is stored whenever present, even when a later step fails.
  if (CopyJsonString(data, "token", token)) config.brandSdkToken.Set(token);
  MaskInLog(token);
  const Json::Value& loginData = JsonMember(data, "login_data");
  if (!loginData.isObject()) return kExchangeFailed;
  // login_data is stored before its account is looked for, so an answer without an account still
  // leaves loginData set.
  config.loginData.Set(WriteCompactJson(loginData));
  // The account is read from login_data.loginResultJson.logininfo.account.
  const Json::Value& loginInfo = JsonMember(JsonMember(loginData, "loginResultJson"), "logininfo");
  std::string account;
  if (!CopyJsonString(loginInfo, "account", account)) return kExchangeFailed;
  config.loginResult.Set(account);
  return 0;
}

int ReadAnswer(GameConfig& config, const std::string& reply, std::string& page) {
  Json::Value root;
  int32_t answer = 0;
  // A reply that is not a JSON object, or whose code is not a 32-bit integer, fails. For example,
  // {"code":"0"} fails here.
  if (!ParseJsonObject(reply, root) || !JsonInt32(JsonMember(root, "code"), answer)) return kExchangeFailed;
  if (answer == 0) {
    const Json::Value& data = JsonMember(root, "data");
    return data.isObject() ? StoreLoginData(config, data) : kExchangeFailed;
  }
  // The open-page answer counts only when data is a string, which goes to page; otherwise it is a
  // plain failure.
  if (answer == kGuangFanOpenPageCode && CopyJsonString(root, "data", page)) return kGuangFanOpenPageCode;
  return kExchangeFailed;
}

}  // namespace

std::string GuangFanExchangeUrl(const GameConfig& config, const std::string& code) {
  return config.mainDomain + "micro-login?op_id=" + UrlEncode(config.opId) + "&game_id=" + UrlEncode(config.gameId) +
         "&server_id=" + UrlEncode(config.rvnServerId) + "&code=" + UrlEncode(code);
}

int ExchangeGuangFanCode(GameConfig& config, const std::string& code, std::string& page, int timeoutSeconds) {
  HttpClient client;
  std::string reply;
  const int got = client.Get(GuangFanExchangeUrl(config, code), reply, L"", "", timeoutSeconds);
  // A non-OK HTTP status never reaches ReadAnswer.
  const int result = got == kHttpOk ? ReadAnswer(config, reply, page) : kExchangeFailed;
  // Only failures log the reply, passed through MaskSecrets first.
  if (result != 0) WriteLog(L"[game hall] from web login ret data(%s)", Utf8ToWide(MaskSecrets(reply)).c_str());
  return result;
}

}  // namespace GAMELAUNCHER

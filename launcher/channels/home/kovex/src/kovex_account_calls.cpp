/*
 * Builds the KOVEX account service's login, registration and verification-code form bodies and
 * posts them. Each form carries an MD5 signature of the app key, the call's timestamp and some of
 * its fields. ReadKovexAccountParams turns the page's JSON into those fields, and a form builder
 * combines them with the configuration and the page language. CallKovexService posts the form and
 * returns either the service's reply or the fixed net-error reply, so callers always get text to
 * parse.
 */
#include "channels/home/kovex/kovex_account_calls.h"

#include <cctype>

#include "channels/home/kovex/kovex_settings.h"
#include "core/base/json/json_text.h"
#include "support/crypto/md5.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

std::string Md5Text(const std::string& text) {
  // The 33 zero bytes leave room for 32 characters and a terminator, and the returned string ends
  // at the first zero.
  char hex[33] = {};
  Md5StringHex(text.c_str(), hex);
  return hex;
}

std::string Lower(std::string text) {
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "&name=value", the value form-encoded.
std::string Field(const char* name, const std::string& value) { return std::string("&") + name + "=" + UrlEncodeForm(value); }

std::string AccountForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                        int64_t now, bool registration) {
  const std::string time = std::to_string(now);
  // The first field has no leading "&" and the rest come from Field. The username is sent as
  // typed, though the signature hashes it lowercased.
  std::string form = "name=" + UrlEncodeForm(params.username) + Field("pwd", params.password) +
                     Field("gameCode", config.brandSdkAppId) + Field("timestamp", time);
  // Only a registration sends the phone fields. The signature below covers neither them nor the
  // language.
  if (registration) {
    form += Field("phone", params.phone) + Field("phoneAreaCode", params.phoneAreaCode) + Field("vfCode", params.vfCode);
  }
  form += Field("gameLanguage", language) + "&operatingSystem=Web&packageName=web" +
          Field("signature", KovexLoginSignature(config.brandSdkAppKey, time, params, config.brandSdkAppId));
  return form;
}

}  // namespace

const char kKovexNetErrorReply[] = "{\"status\":1,\"data\":[],\"desc\":\"net error!\"}";

KovexAccountParams ReadKovexAccountParams(const std::string& data) {
  KovexAccountParams params;
  Json::Value root;
  // Data that is no JSON object gives all-empty fields, and the form builders still send them.
  if (!ParseJsonObject(data, root)) return params;
  CopyJsonString(root, "username", params.username);
  CopyJsonString(root, "password", params.password);
  CopyJsonString(root, "phone", params.phone);
  CopyJsonString(root, "phoneAreaCode", params.phoneAreaCode);
  CopyJsonString(root, "vfCode", params.vfCode);
  MaskInLog(params.password);
  MaskInLog(params.vfCode);
  return params;
}

std::string KovexLoginSignature(const std::string& key, const std::string& now, const KovexAccountParams& params,
                                const std::string& gameCode) {
  // The parts are joined without separators: key, timestamp, lowercased username, password, game
  // code. For username "Ann" and time 42, the text hashed is key + "42" + "ann" + password +
  // gameCode.
  return Md5Text(key + now + Lower(params.username) + params.password + gameCode);
}

std::string KovexVfCodeSignature(const std::string& key, const std::string& now, const std::string& gameCode,
                                 const std::string& phone) {
  return Md5Text(key + now + gameCode + phone);
}

std::string KovexLoginForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                           int64_t now) {
  return AccountForm(config, language, params, now, false);
}

std::string KovexRegisterForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                              int64_t now) {
  return AccountForm(config, language, params, now, true);
}

std::string KovexVfCodeForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                            int64_t now) {
  const std::string time = std::to_string(now);
  return "gameCode=" + UrlEncodeForm(config.brandSdkAppId) + Field("timestamp", time) +
         Field("gameLanguage", language) + Field("phone", params.phone) + Field("phoneAreaCode", params.phoneAreaCode) +
         "&interfaces=1&operatingSystem=Web&packageName=web" +
         Field("signature", KovexVfCodeSignature(config.brandSdkAppKey, time, config.brandSdkAppId, params.phone));
}

std::string CallKovexService(const std::string& url, const std::string& form, PostCancelCheck cancel) {
  HttpClient client;
  client.SetPostCancelCheck(std::move(cancel));
  std::string response;
  const int result = client.Post(url, form, response, "", -1);
  // Any other result returns the fixed net-error reply. That reply has no "code", so
  // ReadKovexLoginReply reads it as refused with code -1, and the page sees status 1 with "net
  // error!".
  if (result != kHttpOk) {
    WriteLog(L"%s request error url:%s, error code: %d", kKovexLogTag, Utf8ToWide(url).c_str(), result);
    return kKovexNetErrorReply;
  }
  return response;
}

}  // namespace GAMELAUNCHER

/*
 * Builds the signed multipart parameters of each account call and posts them. Every set starts
 * from app_id, a 32-bit ts and a sign entry, then gets its own fields. It is signed last with
 * SignPageForm, using the app key except for verification, which uses the session key.
 * CallWangYouService turns a failed transfer into a JSON text shaped like a refused reply, and a
 * captcha picture into a data URI, so the page always gets text.
 */
#include "channels/halls/wangyou/wangyou_account_calls.h"

#include <utility>

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/base64_codecs.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

PageFormParams CommonParams(const GameConfig& config, int64_t now) {
  // ts is now cast to int32_t and written in decimal; for example 1700000000 gives "1700000000".
  return {{"app_id", config.brandSdkAppId}, {"ts", std::to_string(static_cast<int32_t>(now))}, {"sign", ""}};
}

// device_info is a one-member JSON text: {"fingerprint_id":"<deviceId>"}.
std::string DeviceInfo(const GameConfig& config) { return "{\"fingerprint_id\":\"" + config.deviceId + "\"}"; }

bool IsCaptchaPicture(const std::string& url) {
  // The path is matched anywhere in the full URL; both the show path and the refresh path answer
  // with picture bytes.
  return url.find(kWangYouShowCaptchaPath) != std::string::npos ||
         url.find(kWangYouRefreshCaptchaPath) != std::string::npos;
}

}  // namespace

WangYouCredentials ReadWangYouCredentials(const std::string& data) {
  WangYouCredentials credentials;
  Json::Value root;
  // Text that is not a JSON object gives all-empty credentials, which the login parameters still
  // send.
  if (!ParseJsonObject(data, root)) return credentials;
  CopyJsonString(root, "username", credentials.username);
  CopyJsonString(root, "password", credentials.password);
  CopyJsonString(root, "verify_token", credentials.verifyToken);
  CopyJsonString(root, "captcha", credentials.captcha);
  CopyJsonString(root, "captcha_key", credentials.captchaKey);
  // The password and verify token go into the log mask so later log lines hide them.
  MaskInLog(credentials.password);
  MaskInLog(credentials.verifyToken);
  return credentials;
}

PageFormParams WangYouConfigParams(const GameConfig& config, int64_t now) {
  PageFormParams params = CommonParams(config, now);
  params["version"] = "V4";
  SignPageForm(params, config.brandSdkAppKey);
  return params;
}

PageFormParams WangYouLoginParams(const GameConfig& config, const std::string& language,
                                 const WangYouCredentials& credentials, bool registration, int64_t now) {
  PageFormParams params = CommonParams(config, now);
  // A registration differs here only by type 2; it also uses its own path.
  if (registration) params["type"] = "2";
  params["username"] = credentials.username;
  params["password"] = credentials.password;
  params["device_id"] = config.deviceId;
  params["device_info"] = DeviceInfo(config);
  params["os"] = config.os;
  params["language"] = language;
  params["channel_id"] = config.opId;
  params["verify_token"] = credentials.verifyToken;
  params["captcha"] = credentials.captcha;
  params["captcha_key"] = credentials.captchaKey;
  SignPageForm(params, config.brandSdkAppKey);
  return params;
}

PageFormParams WangYouCaptchaValidateParams(const GameConfig& config, const std::string& language,
                                           const std::string& captchaType, const std::string& captchaParams,
                                           int64_t now) {
  PageFormParams params = CommonParams(config, now);
  params["device_id"] = config.deviceId;
  params["device_info"] = DeviceInfo(config);
  params["language"] = language;
  params["captcha_type"] = captchaType;
  params["captcha_params"] = captchaParams;
  SignPageForm(params, config.brandSdkAppKey);
  return params;
}

PageFormParams WangYouCaptchaPictureParams(const GameConfig& config, const std::string& captchaKey, bool firstShow,
                                          int64_t now) {
  PageFormParams params = CommonParams(config, now);
  params["captcha_key"] = captchaKey;
  // device_id is sent only on the first show, not on a refresh.
  if (firstShow) params["device_id"] = config.deviceId;
  SignPageForm(params, config.brandSdkAppKey);
  return params;
}

PageFormParams WangYouVerifyParams(const GameConfig& config, const std::string& sessionId, const std::string& sequence,
                                  const std::string& sessionKey, int64_t now) {
  PageFormParams params = CommonParams(config, now);
  params["sessionId"] = sessionId;
  params["device_id"] = config.deviceId;
  params["os"] = config.os;
  params["channel_id"] = config.opId;
  params["sequence"] = sequence;
  // Signed with the session key, not the app key; captcha_key is always sent empty.
  params["captcha_key"] = "";
  SignPageForm(params, sessionKey);
  return params;
}

std::string WangYouNetErrorReply(int result) {
  // Shaped like a refused reply so the page handles both the same way: result 7 gives
  // {"status":1,"data":[],"desc":"net error 7"}.
  return "{\"status\":1,\"data\":[],\"desc\":\"net error " + std::to_string(result) + "\"}";
}

std::string CallWangYouService(const std::string& url, const PageFormParams& params, PostCancelCheck cancel) {
  HttpClient client;
  // Each call uses a fresh client, and the cancel check is set before the post so that a stop can
  // end it.
  client.SetPostCancelCheck(std::move(cancel));
  std::string response;
  const int result = client.PostMultipart(url, params, {}, response);
  // Any result but kHttpOk, cancellation included, is logged with the URL and returned as the
  // error text.
  if (result != kHttpOk) {
    WriteLog(L"[wangyou hall] request error url:%s, error code: %d", Utf8ToWide(url).c_str(), result);
    return WangYouNetErrorReply(result);
  }
  if (IsCaptchaPicture(url)) return "data:image/jpeg;base64," + Base64EncodeString(response, false);
  return response;
}

}  // namespace GAMELAUNCHER

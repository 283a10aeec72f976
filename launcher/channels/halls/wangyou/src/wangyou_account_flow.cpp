// The account calls of WangYouChannelState and what their replies change.
#include <ctime>
#include <utility>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "report/ads/ads_report.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/text/base64_codecs.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

void WangYouChannelState::PostSdkRequest(const char* path, PageFormParams params, PageReply reply, bool directReply,
                                         UiContinuation continuation) {
  // config must be loaded here, since it is dereferenced without a check.
  const std::string url = config->brandSdkUrl + path;
  // The worker keeps only a pointer to the state's stop flag; it reads the flag as the post's
  // cancel check and again before anything is delivered.
  const std::atomic<bool>* stopping = &Stopping();
  StartWorker([url, params = std::move(params), reply, directReply, continuation = std::move(continuation),
               toUi = HandToUi(), stopping] {
    const std::string text = CallWangYouService(url, params, [stopping] { return stopping->load(); });
    if (*stopping) return;
    // The continuation is queued to the UI thread, while a direct reply is called from the worker
    // itself.
    if (continuation) toUi([continuation, text, reply] { continuation(text, reply); });
    if (directReply && reply) reply(text);
  });
}

void WangYouChannelState::VerifySession(const std::string& sessionId, const std::string& sequence,
                                        const std::string& sessionKey, UiContinuation continuation) {
  // Verification has no page to answer and is signed with the session key instead of the app key.
  PostSdkRequest(kWangYouVerifyPath, WangYouVerifyParams(*config, sessionId, sequence, sessionKey, Now()), PageReply(),
                 false, std::move(continuation));
}

void WangYouChannelState::OnLogin(const std::string& data, PageReply reply, bool registration) {
  const WangYouCredentials credentials = ReadWangYouCredentials(data);
  // Kept for warning records: the base64 of the user name tried, also used by a failed captcha
  // check.
  encodedUserName_ = Base64EncodeString(credentials.username, false);
  const WangYouLoginKind kind = registration ? WangYouLoginKind::kRegister : WangYouLoginKind::kLogin;
  PostSdkRequest(registration ? kWangYouRegisterPath : kWangYouLoginPath,
                 WangYouLoginParams(*config, host().GetWebLocale(), credentials, registration, Now()), reply, false,
                 [this, kind](const std::string& text, PageReply pageReply) {
                   // HandleLoginReply updates the session before the page sees the text; the page
                   // gets the raw reply whatever the outcome.
                   HandleLoginReply(kind, text);
                   if (pageReply) pageReply(text);
                 });
}

void WangYouChannelState::OnShowCaptcha(const std::string& data, PageReply reply) {
  std::string captchaKey, typeShow;
  Json::Value root;
  if (ParseJsonObject(data, root)) {
    CopyJsonString(root, "captcha_key", captchaKey);
    JsonIntegerOrText(JsonMember(root, "type_show"), typeShow);
  }
  // Only a type_show of 0, as a number or as text, asks for a first picture; anything else, a
  // missing one included, asks for a refresh.
  const bool firstShow = typeShow == "0";
  // The picture or the error text goes straight to the page from the worker, and no state changes.
  PostSdkRequest(firstShow ? kWangYouShowCaptchaPath : kWangYouRefreshCaptchaPath,
                 WangYouCaptchaPictureParams(*config, captchaKey, firstShow, Now()), std::move(reply), true,
                 UiContinuation());
}

void WangYouChannelState::OnCaptchaValidate(const std::string& data, PageReply reply) {
  Json::Value root;
  std::string captchaType, captchaParams, username, password, actionType;
  const bool isObject = ParseJsonObject(data, root);
  if (isObject) {
    CopyJsonString(root, "captcha_type", captchaType);
    // An object captcha_params is sent as compact JSON text with any trailing line feed cut off; a
    // string one is sent as it is.
    if (JsonMember(root, "captcha_params").isObject()) {
      captchaParams = WriteCompactJson(JsonMember(root, "captcha_params"));
      if (!captchaParams.empty() && captchaParams.back() == '\n') captchaParams.pop_back();
    } else {
      CopyJsonString(root, "captcha_params", captchaParams);
    }
    CopyJsonString(root, "username", username);
    CopyJsonString(root, "password", password);
    MaskInLog(password);
    CopyJsonString(root, "action_type", actionType);
  }
  const bool registration = actionType == "register";
  // Unparseable data or empty captcha params skip the check and log in with the page's own data.
  if (!isObject || captchaParams.empty()) {
    OnLogin(data, std::move(reply), registration);
    return;
  }
  PostSdkRequest(
      kWangYouCaptchaValidatePath,
      WangYouCaptchaValidateParams(*config, host().GetWebLocale(), captchaType, captchaParams, Now()), reply, false,
      [this, username, password, registration](const std::string& text, PageReply pageReply) {
        Json::Value answer;
        int32_t status = -1;
        // An unparseable reply or a non-int32 status counts as -1, so it lands in the warning
        // branch.
        if (!ParseJsonObject(text, answer) || !JsonInt32(JsonMember(answer, "status"), status)) status = -1;
        if (status == 0) {
          Json::Value next(Json::objectValue);
          next["username"] = username;
          next["password"] = password;
          std::string verifyToken;
          // The verify_token from the answer's data stands in for the captcha; captcha and
          // captcha_key are not carried into the second call.
          CopyJsonString(JsonMember(answer, "data"), "verify_token", verifyToken);
          MaskInLog(verifyToken);
          next["verify_token"] = verifyToken;
          // A passed check becomes a second call: OnLogin reads this text as if the page had sent
          // it, and the page gets that call's reply.
          OnLogin(WriteTabStyledJson(next), std::move(pageReply), registration);
          return;
        }
        PageLoginWarning warning;
        warning.module = "geetest";
        warning.code = "100007";
        warning.status = std::to_string(status);
        warning.title = "极验接口调用失败";
        warning.description = "接口: /sdk/v7/captchaValidate 异常: " + std::to_string(status);
        warning.detail = "用户:" + encodedUserName_ + "极验失败: " + text;
        // A failed check is recorded as a geetest warning when config is loaded, and the page gets
        // the service's text unchanged.
        if (config) host().monitor().AddWarning(PageLoginWarningRecord(*config, warning));
        if (pageReply) pageReply(text);
      });
}

void WangYouChannelState::OnSdkConfigReply(const std::string& text) {
  Json::Value root;
  // Only a reply whose data is an array changes anything; entries without a string key are skipped
  // and unknown keys are ignored.
  if (!ParseJsonObject(text, root) || !JsonMember(root, "data").isArray()) return;
  for (const Json::Value& entry : JsonMember(root, "data")) {
    std::string key;
    if (!CopyJsonString(entry, "key", key)) continue;
    const Json::Value& value = JsonMember(entry, "value");
    if (key == "registerCaptchaStatus") {
      JsonIntegerOrText(value, registerCaptchaStatus_);
    } else if (key == "registerCaptchaType") {
      JsonText(value, registerCaptchaType_);
    } else if (key == "loginCaptchaType") {
      JsonText(value, loginCaptchaType_);
    }
  }
}

WangYouLoginReply::Outcome WangYouChannelState::HandleLoginReply(WangYouLoginKind kind, const std::string& text) {
  const WangYouLoginReply reply = ReadWangYouLoginReply(text);
  // An unreadable reply changes no state; it is only logged, masked.
  if (reply.outcome == WangYouLoginReply::Outcome::kUnreadable) {
    WriteLog(L"[wangyou hall] login reply unreadable: %s", Utf8ToWide(MaskSecrets(text)).c_str());
    return reply.outcome;
  }
  if (reply.outcome == WangYouLoginReply::Outcome::kRefused) {
    WriteLog(L"[wangyou hall] login error: %s, code: %d", Utf8ToWide(MaskSecrets(text)).c_str(), reply.status);
    // Quiet statuses and an unloaded config are logged without a warning record.
    if (!IsQuietWangYouStatus(reply.status) && config) {
      host().monitor().AddWarning(
          PageLoginWarningRecord(*config, LoginWarningFor(kind, reply, MaskSecrets(text), encodedUserName_)));
    }
    return reply.outcome;
  }
  const PageAccountCache cache = Cache();
  WangYouSession session = reply.session;
  std::string baseSequence = "0";
  Json::Value cached;
  // A cached record fills in a sessionId or sessionKey the reply lacks, and gives the base for the
  // sequence.
  if (ParseJsonObject(cache.ReadRecord(session.uuid), cached)) {
    if (session.sessionId.empty()) CopyJsonString(cached, "sessionId", session.sessionId);
    if (session.sessionKey.empty()) CopyJsonString(cached, "sessionKey", session.sessionKey);
    CopyJsonString(cached, "sequence", baseSequence);
  }
  // The sequence is the cached one plus 1: cached "41" gives "42", while no record or an
  // out-of-range text gives "1".
  session.sequence = std::to_string(WangYouSequenceValue(baseSequence) + 1);
  sessionId_ = session.sessionId;
  sessionKey_ = session.sessionKey;
  uuid_ = session.uuid;
  token_ = session.token;
  account_ = reply.account;
  loginTs_ = reply.loginTs;
  sequence_ = session.sequence;
  config->userId.Set(uuid_);
  config->brandSdkToken.Set(token_);
  if (Ads().IsValid()) {
    // The attribution key is accSystemId, "_" and the account id, for example "12_abc"; a
    // registration reports register-then-login.
    Ads().Report(config->accSystemId + "_" + uuid_, kind == WangYouLoginKind::kRegister ? kAdsRegisterThenLogin : kAdsLogin);
  }
  // With auto-login on, the session is cached with this device's id and the account is remembered
  // at the current time; with it off, the account's cache is cleared.
  if (IsAutoLoginOn(HardConfigPath())) {
    cache.WriteRecord(uuid_, WangYouSessionRecord(session, config->deviceId));
    cache.RememberAccount(uuid_, reply.username, Now());
  } else {
    cache.Clear(uuid_);
  }
  return reply.outcome;
}

}  // namespace GAMELAUNCHER

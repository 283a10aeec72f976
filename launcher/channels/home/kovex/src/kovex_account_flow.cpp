// The account calls of KovexChannelState and what their replies change.
#include <ctime>
#include <utility>

#include "channels/home/kovex/kovex_account_calls.h"
#include "channels/home/kovex/kovex_channel_state.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "channels/shared/page_login/page_login_warning.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "report/ads/ads_report.h"
#include "report/monitor/monitor_warn_mgr.h"
#include "support/log/launcher_log.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Returns Unix seconds, the unit of the forms' timestamp and the cache's savetime.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Builds the same username/password JSON the cache record holds, so StartGame's automatic login
// can read it with ReadKovexAccountParams.
std::string CredentialsRecord(const std::string& username, const std::string& password) {
  Json::Value record(Json::objectValue);
  record["password"] = password;
  record["username"] = username;
  return WriteTabStyledJson(record);
}

}  // namespace

void KovexChannelState::PostAccountForm(const char* path, std::string form,
                                        std::function<void(const std::string&)> then) {
  const std::string url = config->brandSdkUrl + path;
  // The worker keeps a pointer to the stop flag rather than the state, and the post polls that
  // flag as its cancel check.
  const std::atomic<bool>* stopping = &Stopping();
  StartWorker([url, form = std::move(form), then = std::move(then), toUi = HandToUi(), stopping] {
    const std::string text = CallKovexService(url, form, [stopping] { return stopping->load(); });
    // The reply, or the net-error text, is copied to the UI thread, and then runs there.
    toUi([then, text] { then(text); });
  });
}

void KovexChannelState::AccountLogin(const std::string& data, KovexLoginType type, UiContinuation then) {
  const KovexAccountParams params = ReadKovexAccountParams(data);
  const bool registration = type == KovexLoginType::kRegistration;
  const std::string language = host().GetWebLocale();
  // Only one of the two builders runs, so the timestamp is read once.
  std::string form = registration ? KovexRegisterForm(*config, language, params, Now())
                                  : KovexLoginForm(*config, language, params, Now());
  PostAccountForm(registration ? kKovexRegisterPath : kKovexLoginPath, std::move(form),
                  [this, type, params, registration, then = std::move(then)](const std::string& text) {
                    // A registration expects code 1001, while page and automatic logins expect
                    // 1000. HandleLoginReply runs first, so the configuration already holds the
                    // new user id and token when then sees the reply.
                    const KovexLoginReply reply = ReadKovexLoginReply(text, registration ? 1001 : 1000);
                    HandleLoginReply(reply, type, params.username, params.password, text);
                    if (then) then(reply);
                  });
}

void KovexChannelState::AcquireVfCode(const std::string& data, PageReply reply) {
  PostAccountForm(kKovexVfCodePath, KovexVfCodeForm(*config, host().GetWebLocale(), ReadKovexAccountParams(data), Now()),
                  [reply](const std::string& text) {
                    WriteLog(L"[kovex hall] get mobile code: %s", Utf8ToWide(MaskSecrets(text)).c_str());
                    if (reply) reply(KovexVfCodePageReply(text));
                  });
}

void KovexChannelState::HandleLoginReply(const KovexLoginReply& reply, KovexLoginType type,
                                         const std::string& username, const std::string& password,
                                         const std::string& replyText) {
  if (reply.outcome != KovexLoginReply::Outcome::kAccepted) {
    WriteLog(L"[kovex hall] login error: %s", Utf8ToWide(MaskSecrets(reply.pageText)).c_str());
    // Codes 1, 1000, 1001 and 1004 get no monitor warning. An unreadable reply or the net-error
    // reply has code -1 and is warned.
    if (!IsQuietKovexCode(reply.code)) SendLoginWarning(reply, type, username, replyText);
    return;
  }
  config->userId.Set(reply.userId);
  config->brandSdkToken.Set(reply.accessToken);
  // loginTimestamp_ drives StartGame's freshness check and goes into the payment address and the
  // game's parameters. credentials_ lets a stale login be repeated.
  loginTimestamp_ = reply.timestamp;
  credentials_ = CredentialsRecord(username, password);
  // The ads event goes out before the auto-login switch is read, so it is reported either way. It
  // needs the userId set above.
  ReportAdsEvent(type);
  // With automatic login off, the cache record and the user's folder are both removed.
  if (!IsAutoLoginOn(HardConfigPath())) {
    Cache().Clear(reply.userId);
    return;
  }
  // An automatic login leaves the record and its savetime as they were. Empty credentials are
  // never written.
  if (type != KovexLoginType::kAutomatic && !username.empty() && !password.empty()) {
    Cache().Write(username, password, Now());
  }
}

void KovexChannelState::SendLoginWarning(const KovexLoginReply& reply, KovexLoginType type,
                                         const std::string& username, const std::string& replyText) {
  // A page login keeps the default, kLogin.
  PageLoginAttempt attempt = PageLoginAttempt::kLogin;
  if (type == KovexLoginType::kAutomatic) attempt = PageLoginAttempt::kAutoLogin;
  if (type == KovexLoginType::kRegistration) attempt = PageLoginAttempt::kRegister;
  host().monitor().AddWarning(PageLoginWarningRecord(
      *config,
      PageLoginWarningFor(attempt, std::to_string(reply.code), reply.message, MaskSecrets(replyText), username)));
}

void KovexChannelState::ReportAdsEvent(KovexLoginType type) {
  // Nothing is sent without a valid ads report. The event id is accSystemId + "_" + userId.
  if (!Ads().IsValid()) return;
  Ads().Report(config->accSystemId + "_" + config->userId.Get(),
              type == KovexLoginType::kRegistration ? kAdsRegisterThenLogin : kAdsLogin);
}

}  // namespace GAMELAUNCHER

/*
 * Drives the WangYou hall channel's login-page state. It registers the page's two captcha
 * commands, builds the per-account cache under the launcher folder, checks the stored session
 * before a start, opens payment in a signed web window and packs the login values into the game's
 * parameters. StartGame and OnSmallLogin both go through VerifySession, whose reply passes
 * HandleLoginReply, so a session refused there blocks the start. HandleArgs asks the SDK for its
 * configuration before the shared argument handling runs.
 */
#include "channels/halls/wangyou/wangyou_channel_state.h"

#include <ctime>
#include <utility>

#include "channels/halls/wangyou/wangyou_pay_url.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/shared/page_login/page_game_params.h"
#include "core/app/browser/web_login_bridge.h"
#include "support/files/native_path.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

WangYouChannelState::WangYouChannelState(CommonChannelParts parts, AdsReport* ads)
    : PageLoginChannelState(std::move(parts), ads, kWangYouLogTag, {"onCaptchaValidate", "onShowCaptcha"}) {}

// Built anew on each call from the launcher folder's "cache/" path, converted to the native form
// and given a trailing "/".
PageAccountCache WangYouChannelState::Cache() const {
  // The cache sees one thread at a time because the state's is the only one that uses it.
  DV_CHECK_THREAD(uiThread(), "WangYouChannelState");
  return PageAccountCache(NativePathOf(exeDir() + L"cache/") + "/", kWangYouCacheKey, PageAccountListStyle::kTabs);
}

bool WangYouChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                    GameMessageSink* sink) {
  // Only the first start right after a fresh login skips the check; every later start verifies the
  // session again.
  const bool firstStart = !firstStartDone_;
  firstStartDone_ = true;
  if (firstStart && IsFreshLogin(loginTs_, kWangYouFreshLoginSeconds)) {
    return CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink);
  }
  // The next sequence is one above the stored one: "41" gives "42", and unreadable text counts as
  // 0 and gives "1".
  const std::string sequence = std::to_string(WangYouSequenceValue(sequence_) + 1);
  VerifySession(sessionId_, sequence, sessionKey_,
                [this, bridge, gameConfig, sink](const std::string& text, PageReply) {
                  const bool accepted =
                      HandleLoginReply(WangYouLoginKind::kQuickLogin, text) == WangYouLoginReply::Outcome::kAccepted;
                  StartGameAfterCheck(accepted, bridge, gameConfig, sink);
                });
  return true;
}

void WangYouChannelState::Pay(const std::string& paramsJson) {
  if (!config) return;
  // Each payment takes a new number from paySequence_, which is counted apart from the login's
  // sequence text.
  ++paySequence_;
  const std::string url = WangYouPayUrl(*config, {sessionId_, sessionKey_, paySequence_}, paramsJson);
  Bridge().OpenPayWnd(Utf8ToWide(url), 1024, 768);
}

bool WangYouChannelState::HandleArgs(int* errorCode, ChannelContext* ctx) {
  PostSdkRequest(kWangYouConfigPath, WangYouConfigParams(*config, std::time(nullptr)), PageReply(), false,
                 [this](const std::string& text, PageReply) { OnSdkConfigReply(text); });
  return PageLoginChannelState::HandleArgs(errorCode, ctx);
}

std::string WangYouChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value login(Json::objectValue);
  login["account"] = UrlDecode(uuid_);
  login["childrenAccount"] = UrlDecode(account_);
  login["loginTs"] = loginTs_;
  login["token"] = token_;
  return PageChannelGameParamsWithLogin(*config, login);
}

}  // namespace GAMELAUNCHER

/*
 * Runs the KOVEX channel on top of the page-login state: it builds the user cache, starts the
 * game, opens the payment page and assembles the game's parameters. All of these use the session
 * HandleLoginReply stores: the user id and token in the configuration, plus loginTimestamp_ and
 * credentials_ here. A start with a stale login first logs in again with the kept credentials.
 */
#include "channels/home/kovex/kovex_channel_state.h"

#include <ctime>
#include <utility>

#include "channels/home/kovex/kovex_pay_url.h"
#include "channels/home/kovex/kovex_settings.h"
#include "channels/shared/page_login/page_game_params.h"
#include "core/app/browser/web_login_bridge.h"
#include "support/files/native_path.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

KovexChannelState::KovexChannelState(CommonChannelParts parts, AdsReport* ads)
    : PageLoginChannelState(std::move(parts), ads, kKovexLogTag) {}

KovexUserCache KovexChannelState::Cache() const {
  // The cache sees one thread at a time because the state's is the only one that uses it.
  DV_CHECK_THREAD(uiThread(), "KovexChannelState");
  // Each call builds a new cache object on exeDir()'s "cache/" folder, with the trailing "/" the
  // cache needs. Without a configuration, the device id is empty.
  return KovexUserCache(NativePathOf(exeDir() + L"cache/") + "/", config ? config->deviceId : "");
}

bool KovexChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                  GameMessageSink* sink) {
  // A login within kKovexFreshLoginSeconds starts the game at once. Otherwise an automatic login
  // runs first, StartGameAfterCheck gets whether it was accepted, and true here only means the
  // start is under way.
  if (IsFreshLogin(loginTimestamp_, kKovexFreshLoginSeconds)) {
    return CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink);
  }
  AccountLogin(credentials_, KovexLoginType::kAutomatic,
               [this, bridge, gameConfig, sink](const KovexLoginReply& reply) {
                 StartGameAfterCheck(reply.outcome == KovexLoginReply::Outcome::kAccepted, bridge, gameConfig, sink);
               });
  return true;
}

void KovexChannelState::Pay(const std::string& paramsJson) {
  if (!config) return;
  const std::string url =
      KovexPayUrl(*config, {config->userId.Get(), config->brandSdkToken.Get(), loginTimestamp_}, paramsJson);
  Bridge().OpenPayWnd(Utf8ToWide(url), 1024, 768);
}

std::string KovexChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value login(Json::objectValue);
  // The game gets the user id URL-decoded, while the payment address gets it as stored.
  login["userId"] = UrlDecode(config->userId.Get());
  login["accessToken"] = config->brandSdkToken.Get();
  login["timestamp"] = loginTimestamp_;
  Json::Value params = PageChannelGameParams(*config);
  params["other_opgameid"] = config->initData.Text(kKovexOtherGameIdKey);
  return PageChannelGameParamsWithLogin(std::move(params), login);
}

}  // namespace GAMELAUNCHER

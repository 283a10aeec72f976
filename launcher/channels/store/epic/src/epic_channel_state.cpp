/*
 * Implements the Epic channel. OnAction posts the retry message to the launcher window, whose
 * timer then starts the program. A successful start hides the launcher, the game's close ends the
 * launcher, and the game's parameters are the common ones plus the binding and brand-SDK values.
 */
#include "channels/store/epic/epic_channel_state.h"

#include <utility>

#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

EpicChannelState::EpicChannelState(CommonChannelParts parts) : CommonChannelState(std::move(parts)) {}

void EpicChannelState::OnAction() {
  WriteLog(L"%s", L"[epic channel] on action.");
  // The message is posted rather than sent, so the window handles it in its own message loop after
  // OnAction has returned.
  UseLauncherWnd([](LauncherWndBase& window) { PostMessageW(window.GetHWND(), kRetryMessage, 0, 0); });
}

bool EpicChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                 GameMessageSink* sink) {
  if (!CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink)) return false;
  // This is reached only after the common start succeeded. Both ExitApp flags are false here,
  // unlike the true, true used when the game closes.
  host().ExitApp(false, false);
  return true;
}

void EpicChannelState::OnRevGameClosed() {
  WriteLog(L"%s", L"[epic channel] game closed.");
  host().ExitApp(true, true);
}

void EpicChannelState::OnRevKickedOut() {
  ShowRestartNoticeUnlessHidden(L"invalid user token");
}

bool EpicChannelState::HandleArgs(int* /*errorCode*/, ChannelContext* /*ctx*/) { return true; }

std::string EpicChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  GameParamExtras extras;
  extras.opGameName = false;
  extras.collectUrl = false;
  Json::Value params = CommonGameParams(game, extras);
  // userId and brandSdkToken are read through Get(), and the other values are plain fields.
  // bindFlag is written as text, so 1 becomes "1".
  params["user_id"] = game.userId.Get();
  params["bind_flag"] = std::to_string(game.bindFlag);
  params["bind_domain"] = game.bindDomain;
  params["exe_extra_parame"] = game.exeExtraParam;
  params["rvn_server_id"] = game.rvnServerId;
  params["dravo_sdk_appid"] = game.brandSdkAppId;
  params["dravo_sdk_appsecret"] = game.brandSdkAppSecret;
  params["dravo_sdk_appkey"] = game.brandSdkAppKey;
  params["dravo_sdk_url"] = game.brandSdkUrl;
  params["dravo_sdk_token"] = game.brandSdkToken.Get();
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

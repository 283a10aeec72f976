/*
 * Connects a channel to the 360 game engine library found beside the executable. The engine is
 * started for the game's window when the game starts, and its parameter text is sent to the game
 * as a bind-session event whose "uid" becomes the config's user id. Payments go to the engine's
 * payment window with the game's fields plus the config's user id and app key, and exit releases
 * the engine.
 */
#include "channels/halls/qihoo360_engine/game360_ver2_channel_state.h"

#include <utility>

#include "channels/halls/qihoo360_engine/engine360_settings.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

Game360Ver2ChannelState::Game360Ver2ChannelState(CommonChannelParts parts)
    : Qihoo360ChannelState(std::move(parts)), engine_(exeDir() + kEngine360LibraryName) {}

void Game360Ver2ChannelState::OnGameStarted() {
  if (!config) return;
  // Without a config nothing starts, so every later engine call finds no engine; a successful
  // start only tries a bind the game already asked for.
  if (engine_.Init(config->opGameName, host().GetGameWnd())) BindSession(false);
}

void Game360Ver2ChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  if (action == kBindSessionAction) {
    BindSession(true);
    return;
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

void Game360Ver2ChannelState::BindSession(bool fromGame) {
  // The text is read before the early return, so even a start-time call has the engine fetch it
  // and GameEngine360 keep it when it is not empty.
  const std::string param = engine_.GetGameParam();
  if (!fromGame && !bindPending_) return;
  // An empty text stores fromGame: a request from the game waits for the start-time call, and a
  // start-time call that also finds nothing drops it.
  if (param.empty()) {
    bindPending_ = fromGame;
    return;
  }
  WriteLog(L"[360game hall] game param: %s", Utf8ToWide(MaskFormSecrets(param)).c_str());
  if (config) config->userId.Set(GameParamValue(param, "uid"));
  Json::Value reply;
  reply["cmd"] = kBindSessionAction;
  reply["info"] = param;
  host().PostGameEvent(WriteStyledJson(reply));
}

void Game360Ver2ChannelState::Pay(const std::string& paramsJson) {
  WriteLog(L"[360game hall] pay param: %s", Utf8ToWide(MaskSecrets(paramsJson)).c_str());
  Json::Value params;
  std::string amount;
  std::string channelSkey;
  std::string productId;
  std::string roleId;
  std::string strExt;
  // A text that is no JSON object, or a missing field, leaves that string empty; the engine is
  // called with it all the same.
  if (ParseJsonObject(paramsJson, params)) {
    CopyJsonString(params, "amount", amount);
    CopyJsonString(params, "channel_skey", channelSkey);
    MaskInLog(channelSkey);
    CopyJsonString(params, "productId", productId);
    CopyJsonString(params, "roleId", roleId);
    CopyJsonString(params, "strExt", strExt);
  }
  const std::string userId = config ? config->userId.Get() : std::string();
  const std::string appKey = config ? config->opAppKey : std::string();
  engine_.ShowMiniPaySalesWnd(userId, channelSkey, amount, roleId, productId, strExt, appKey);
}

void Game360Ver2ChannelState::OnExitApp() { engine_.Release(); }

bool Game360Ver2ChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  *errorCode = 0;
  return true;
}

std::string Game360Ver2ChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  params["user_id"] = config->userId.Get();
  params["user_key"] = config->userKey.Get();
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

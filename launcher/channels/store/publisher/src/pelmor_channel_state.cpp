/*
 * Drives the publisher channel from sign-in to the game's end. HandleArgs runs the sign-in, either
 * the injected one or SignInThroughLoginWnd, which sets the app key, runs the modal sign-in window
 * and reads the account id and token the SDK helper kept. A successful sign-in fills the
 * configuration's userId and userKey and sets loggedIn_, which OnAction needs to start the game;
 * BuildGameParams then passes both on. A failed sign-in and OnExitApp both shut the SDK down, and
 * Uninit first drops the SDK's later results before the base class tears down.
 */
#include "channels/store/publisher/pelmor_channel_state.h"

#include <utility>

#include "channels/store/publisher/pelmor_login_wnd.h"
#include "channels/store/publisher/pelmor_sdk_helper.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "pelmorsdkpc/pelmor_sdk.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {
namespace {

std::string StringMember(const Json::Value& root, const char* key) {
  return JsonTextOrEmpty(JsonMember(root, key));
}

}  // namespace

// The app key is set before the window runs, because the game login started from it sends that
// key; the account id and token are read only after the window closed with success.
std::optional<PelMorGameLogin> SignInThroughLoginWnd(const std::string& appKey) {
  PelMorSdkHelper& sdk = PelMorSdkHelper::GetInstance();
  sdk.SetAppKey(appKey);
  if (!PelMorLoginWnd::RunModal(AppLauncherWndHost())) return std::nullopt;
  return PelMorGameLogin{sdk.accountId(), sdk.gameAccessToken()};
}

// Text that is not a JSON object gives two empty ids, and Pay still opens the payment page with
// them.
std::pair<std::string, std::string> PelMorPaymentIds(const std::string& paramsJson) {
  Json::Value root;
  if (!ParseJsonObject(paramsJson, root)) return {};
  return {StringMember(root, "server_id"), StringMember(root, "role_id")};
}

PelMorChannelState::PelMorChannelState(CommonChannelParts parts) : CommonChannelState(std::move(parts)) {}

void PelMorChannelState::OnAction() {
  if (!loggedIn_) return;
  WriteLog(L"%s", L"[pelmor channel] on action: start program.");
  host().ReportHardwareInfo();
  host().StartProgram();
}

// The launcher window hides only once the base class has started the game; on failure it stays and
// false goes back to the caller.
bool PelMorChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                   GameMessageSink* sink) {
  if (!CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink)) return false;
  host().ExitApp(false, false);
  return true;
}

void PelMorChannelState::OnRevGameClosed() {
  WriteLog(L"%s", L"[pelmor channel] game closed.");
  host().ExitApp(true, true);
}

void PelMorChannelState::OnRevKickedOut() {
  ShowRestartNoticeUnlessHidden(L"invalid user token");
}

void PelMorChannelState::OnExitApp() { PelmorSDKPC::PelmorSDK::shutdown(); }

// Results are dropped before the base class tears down, so SDK callbacks arriving meanwhile are
// not posted to windows that are going away.
void PelMorChannelState::Uninit() {
  PelMorSdkHelper::GetInstance().DropResults();
  CommonChannelState::Uninit();
}

void PelMorChannelState::Pay(const std::string& paramsJson) {
  const auto [serverId, roleId] = PelMorPaymentIds(paramsJson);
  PelMorSdkHelper::GetInstance().InitiatePayment(serverId, roleId);
}

// errorCode is left as the caller set it, also on failure.
bool PelMorChannelState::HandleArgs(int* /*errorCode*/, ChannelContext* /*ctx*/) {
  const std::optional<PelMorGameLogin> login = signIn_ ? signIn_(config->opAppKey) : SignInThroughLoginWnd(config->opAppKey);
  if (!login) {
    // The SDK may have started: its threads end here, not in the process's end.
    PelmorSDKPC::PelmorSDK::shutdown();
    return false;
  }
  config->userId.Set(login->accountId);
  // The token is registered with the log's masking before it is stored, so later log lines that
  // print the configuration hide it.
  MaskInLog(login->accessToken);
  config->userKey.Set(login->accessToken);
  loggedIn_ = true;
  return true;
}

// The game name and collect address of the shared parameters are left out in this channel;
// bind_flag goes as decimal text, for example 1 as "1".
std::string PelMorChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  GameParamExtras extras;
  extras.opGameName = false;
  extras.collectUrl = false;
  Json::Value params = CommonGameParams(game, extras);
  params["user_id"] = game.userId.Get();
  params["user_key"] = game.userKey.Get();
  params["bind_flag"] = std::to_string(game.bindFlag);
  params["bind_domain"] = game.bindDomain;
  params["exe_extra_parame"] = game.exeExtraParam;
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

/*
 * The Steam store channel's state. It checks the Steam client against the configured app id, then
 * puts the player's ticket, user id and language into the game's start parameters, and it runs the
 * account binding. HandleArgs sets argsOk_, which OnAction needs before it starts the program;
 * without it OnAction posts a retry to the launcher window. The binding reports back through
 * OnBindResult, which either closes the game or posts the result to the game as one-line JSON.
 */
#include "channels/store/steam/steam_channel_state.h"

#include <utility>

#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/number_parse.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kOverlayOpenMode = 1;

}  // namespace

namespace {

// Builds parts with a default Steam client and account origin, for the constructor that gets only
// the common parts.
SteamChannelParts WithoutSteamClient(CommonChannelParts common) {
  SteamChannelParts parts;
  parts.common = std::move(common);
  return parts;
}

}  // namespace

SteamChannelState::SteamChannelState(CommonChannelParts parts)
    : SteamChannelState(WithoutSteamClient(std::move(parts))) {}

SteamChannelState::SteamChannelState(SteamChannelParts parts)
    : CommonChannelState(std::move(parts.common)),
      client_(std::move(parts.client)),
      binding_(std::move(parts.accountUnionOrigin),
               [this](int code, const std::string& data) { OnBindResult(code, data); }) {}

bool SteamChannelState::Init(ChannelContext* ctx, std::shared_ptr<GameConfig> gameConfig) {
  int appId = 0;
  // op_app_id must begin with a decimal number. The client must then accept that same id, or Init
  // fails before the common init runs.
  if (!gameConfig || !LeadingDecimalInt(gameConfig->opAppId, &appId)) {
    WriteLog(L"%s", L"[steam] op_app_id is no app id.");
    return false;
  }
  if (!client_.Init(appId)) return false;
  if (!client_.IsLoggedOn()) {
    WriteLog(L"%s", L"check Steam login false!");
    return false;
  }
  return CommonChannelState::Init(ctx, std::move(gameConfig));
}

bool SteamChannelState::HandleArgs(int* /*errorCode*/, ChannelContext* /*ctx*/) {
  ticket_ = client_.GetTicket();
  MaskInLog(ticket_);
  // GetUserId is asked only when a ticket came back.
  userId_ = ticket_.empty() ? std::string() : client_.GetUserId();
  if (ticket_.empty() || userId_.empty()) {
    WriteLog(L"%s", ticket_.empty() ? L"get steam ticket is empty!" : L"get steam user id is empty!");
    client_.Shutdown();
    // A missing ticket or user id shuts the client down and exits the app; a missing language
    // below only returns false.
    host().ExitApp(true, true);
    return false;
  }
  // An unknown Steam language name maps to "", which fails here.
  steamLang_ = SteamLanguageCode(client_.GetLanguage());
  if (steamLang_.empty()) {
    WriteLog(L"%s", L"get steam language is empty!");
    return false;
  }
  argsOk_ = true;
  return true;
}

void SteamChannelState::OnAction() {
  if (argsOk_) {
    WriteLog(L"%s", L"[steam] on action succ. ");
    host().ReportHardwareInfo();
    host().StartProgram();
    return;
  }
  WriteLog(L"%s", L"[steam] on action failed then try later. ");
  PostToLauncherWnd(kRetryMessage, 0);
}

void SteamChannelState::OnRevGameClosed() {
  WriteLog(L"%s", L"[steam] OnRevGameClosed. ");
  binding_.CloseWindow();
  client_.Shutdown();
  host().ExitApp(true, true);
}

void SteamChannelState::OnRevKickedOut() {
  WriteLog(L"%s", L"[steam] OnRevKickedOut. ");
  client_.Shutdown();
  // With the launcher window hidden the app exits at once; a visible window first shows a restart
  // notice.
  if (IsWndVisible() == 0) {
    host().ExitApp(true, true);
    return;
  }
  ShowRestartNoticeThenExit(L"invalid user token");
}

void SteamChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // The Steam overlay is not there to open it.
  if (openMode == kOverlayOpenMode) return;
  CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
}

void SteamChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  // Binding starts only once a config is loaded, and the action still goes on to the common state.
  if (action == "Steam_LoginBind" && config) {
    binding_.Start(BindContext{host().GetGameWnd(), config->opId, config->gameId, ticket_,
                               config->initData.Text(kSteamOfficialWebKey)});
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

void SteamChannelState::OnBindResult(int code, const std::string& data) {
  if (code == kBindCloseGameCode) {
    WriteLog(L"%s", L"[steam] steamBindVtvCallback close game.");
    // Passes whether a game process is running.
    host().CloseGame(host().GetGamePid() != 0);
    return;
  }
  host().PostGameEvent(SteamBindResultText(code, data));
}

std::string SteamChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  GameParamExtras extras;
  extras.opGameName = false;
  extras.collectUrl = false;
  Json::Value params = CommonGameParams(game, extras);
  // The Steam values are added on top of the common parameters.
  params["user_key"] = ticket_;
  params["user_id"] = userId_;
  params["steam_lang"] = steamLang_;
  params["bind_flag"] = std::to_string(game.bindFlag);
  params["bind_domain"] = game.bindDomain;
  return WriteCompactJson(params);
}

std::string SteamBindResultText(int code, const std::string& data) {
  Json::Value result;
  result["steam_callback"] = "Steam_LoginBind";
  result["code"] = code;
  result["data"] = data;
  // The styled JSON with its newlines dropped, so the event is one line; the other whitespace
  // remains.
  std::string text = WriteStyledJson(result);
  std::string oneLine;
  for (char c : text) {
    if (c != '\n') oneLine.push_back(c);
  }
  return oneLine;
}

}  // namespace GAMELAUNCHER

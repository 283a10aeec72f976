/*
 * Runs a channel driven by a lobby over a hall link. HandleArgs parses the command line, masks the
 * lobby keys in logs and starts the link with the port and the URL-escaped id. Lobby text arrives
 * in OnHallMessage, where window commands merge into one queued UI task and every other command
 * goes to the game. Outgoing text goes through SendToLobby, which drops it while unlinked.
 */
#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"

#include <utility>
#include <vector>

#include "channels/halls/tencent_lobby/lobby_connection.h"
#include "channels/shared/args/channel_args_refusal.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {

TencentLobbyChannelState::TencentLobbyChannelState(CommonChannelParts parts)
    : HallLinkChannelState(std::move(parts), kTencentLobbyLinkRules), commandLine_(GetCommandLineW()) {}

TencentLobbyChannelState::~TencentLobbyChannelState() { EndLink(); }

void TencentLobbyChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void TencentLobbyChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

// Sends {"cmd":"game_exit"} straight through SendToHall, so unlike SendToLobby it does not check
// linked() first.
void TencentLobbyChannelState::SayLastWord() {
  Json::Value exit;
  exit["cmd"] = "game_exit";
  SendToHall(WriteCompactJson(exit));
}

void TencentLobbyChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  Json::Value params;
  // Text that is not a JSON object drops the request without a log line, and any cmd already in
  // the params is overwritten by open_web.
  if (!ParseJsonObject(paramsJson, params)) return;
  params["cmd"] = "open_web";
  SendToLobby(WriteCompactJson(params));
}

// The game's payment text is forwarded unchanged, with no parsing, and is lost while the link is
// down.
void TencentLobbyChannelState::Pay(const std::string& paramsJson) { SendToLobby(paramsJson); }

void TencentLobbyChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  if (action == "openVip") {
    SendToLobby(paramsJson);
    return;
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

bool TencentLobbyChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const ChannelArgsResult<LobbyArgs> parsed = ParseLobbyArgs(commandLine_);
  // Both keys join the log mask before AcceptChannelArgs writes the command line, which is also
  // passed through MaskedLobbyCommandLine.
  MaskInLog(parsed.args.key);
  MaskInLog(parsed.args.pfKey);
  if (!AcceptChannelArgs({L"tencent lobby channel", 104}, MaskedLobbyCommandLine(commandLine_), parsed.fault,
                         parsed.count, errorCode)) {
    // A refusal returns false with errorCode as AcceptChannelArgs left it; only a bad value adds
    // the log line about the port or id.
    if (parsed.fault == ChannelArgsFault::kBadValue) {
      WriteLog(L"%s", L"[tencent lobby channel] port or id makes no lobby address.");
    }
    return false;
  }
  args_ = parsed.args;
  WriteLog(L"[tencent hall] start connect %s", args_.port.c_str());
  // Any id stays one segment of the link's path.
  const std::wstring pathTail = Utf8ToWide(UrlEncode(WideToUtf8(args_.id)));
  // The id goes through UTF-8 before escaping, so each of its bytes can be escaped; for example
  // a/b becomes a%2Fb in the path.
  if (!StartLink([&](HallLinkEvents events) { return ConnectLobby(pathTail, args_.port, std::move(events)); })) {
    // The id is the lobby's text: it may carry a secret's item.
    WriteLog(L"[tencent hall] connect lobby of id %s failed.",
             MaskCommandLineSecrets(std::vector<std::wstring>{args_.id}).c_str());
    WriteLog(L"%s", L"[tencent lobby channel] connect game lobby failed.");
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool TencentLobbyChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  return ReadWndConfig(keys);
}

std::string TencentLobbyChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  GameParamExtras extras;
  extras.opGameName = false;
  Json::Value params = CommonGameParams(game, extras);
  params["op_app_key"] = game.opAppKey;
  // These lobby values come from args_, so they are empty until HandleArgs has succeeded; pf is
  // fixed to qqgame and qq_sandbox comes from the init data.
  params["user_id"] = WideToUtf8(args_.id);
  params["user_key"] = WideToUtf8(args_.key);
  params["pf_key"] = WideToUtf8(args_.pfKey);
  params["pf"] = "qqgame";
  params["rvn_server_id"] = game.rvnServerId;
  params["exe_extra_parame"] = game.exeExtraParam;
  params["dravo_sdk_appkey"] = game.brandSdkAppKey;
  params["qq_sandbox"] = game.initData.Text(kQqSandboxKey);
  return WriteCompactJson(params);
}

void TencentLobbyChannelState::OnHallMessage(const std::string& text) {
  WriteLog(L"[tencent hall] rec msg:%s", Utf8ToWide(MaskSecrets(text)).c_str());
  Json::Value message;
  std::string cmd;
  // A message needs a JSON object with a non-empty string cmd; anything else is logged and
  // ignored.
  if (!ParseJsonObject(text, message) || !CopyJsonString(message, "cmd", cmd) || cmd.empty()) {
    WriteLog(L"%s", L"[tencent hall] invalid ws msg. ");
    return;
  }
  if (cmd == "boss_key") {
    int32_t show = 0;
    if (!JsonInt32(JsonMember(message, "show"), show)) return;
    WriteLog(L"[tencent hall] bosskey(%d).", show);
    pendingShow_ = show != 0;
    // A boss key cancels a bring-to-front that has not run yet, so a raise queued earlier does not
    // undo a hide.
    pendingToFront_ = false;
    PostWindowRequests();
  } else if (cmd == "bring_to_top") {
    pendingToFront_ = true;
    PostWindowRequests();
    WriteLog(L"%s", L"[tencent hall] rev sc wnd bringtop.");
  } else {
    host().PostGameEvent(text);
  }
}

void TencentLobbyChannelState::SendToLobby(const std::string& text) {
  if (linked()) SendToHall(text);
}

void TencentLobbyChannelState::PostWindowRequests() {
  // Requests merge while one task waits: boss_key show=0 followed by bring_to_top before the task
  // runs gives one task that posts the show message with 0, then the to-front message.
  if (windowRequestsPosted_) return;
  // The flag takes Post's result, so a failed post leaves it false and the next message tries
  // again.
  windowRequestsPosted_ = tasks_.poster().Post([this] {
    windowRequestsPosted_ = false;
    if (pendingShow_) PostToLauncherWnd(kShowMessage, *pendingShow_ ? 1 : 0);
    if (pendingToFront_) PostToLauncherWnd(kToFrontMessage, 0);
    pendingShow_.reset();
    pendingToFront_ = false;
  });
}

}  // namespace GAMELAUNCHER

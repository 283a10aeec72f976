/*
 * Runs the Veltrove hall channel on the shared hall link. HandleArgs reads the line and starts the
 * TCP link to the hall's port, OnLinkUp sends the bind, and OnHallMessage feeds the reader,
 * answering each probe with "0" and taking login messages ("msg_id" "1") into session_ and
 * loginData_. After each login message the game's pid goes to the hall, and the game's login
 * request gets loginData_ while the hall gets the login reply. JSON built here is enciphered
 * through SendEnciphered, which drops it without a link; probe answers and "game_exit" go as plain
 * text.
 */
#include "channels/home/veltrove/veltrove_channel_state.h"

#include <utility>

#include "channels/home/veltrove/veltrove_settings.h"
#include "channels/shared/args/channel_args_refusal.h"
#include "core/app/context/channel_host.h"
#include "core/app/start/game_start_bridge.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
// commandLine_ comes from the process at construction; the reader deciphers with the same link key
// that SendEnciphered uses.
VeltroveChannelState::VeltroveChannelState(CommonChannelParts parts)
    : HallLinkChannelState(std::move(parts), kVeltroveLinkRules),
      commandLine_(GetCommandLineW()),
      reader_(kVeltroveLinkKey) {}

// The link goes first: its destructor stops its poll thread, and no event reaches this object after.
VeltroveChannelState::~VeltroveChannelState() { EndLink(); }

// The pid is taken only after the common start succeeded; SendGamePid sends nothing while it is 0.
bool VeltroveChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                     GameMessageSink* sink) {
  if (!CommonChannelState::StartGame(bridge, std::move(gameConfig), sink)) return false;
  gamePid_ = GetGamePid(std::move(bridge));
  return true;
}

void VeltroveChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void VeltroveChannelState::OnRevKickedOut() { ShowRestartNoticeUnlessHidden(L"invalid user token"); }

// Sent plain, without the line ids or session ids; kVeltroveLinkRules bound how long the launcher
// waits for it to go out.
void VeltroveChannelState::SayLastWord() {
  Json::Value exit;
  exit["cmd"] = "game_exit";
  SendPlain(WriteCompactJson(exit));
}

// Only open mode 1 goes to the hall, as an enciphered "open_web" command carrying the game's own
// parameters; a parameter text that is no JSON object is dropped without a log line.
void VeltroveChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  Json::Value params;
  if (!ParseJsonObject(paramsJson, params)) return;
  params["cmd"] = "open_web";
  SendEnciphered(params);
}

// Needs both linked() and HasLink(). The session ids from the last login message, msg_id "13" and
// the game id overwrite any members of those names that the game sent; the log shows the result
// with its secrets masked.
void VeltroveChannelState::Pay(const std::string& paramsJson) {
  if (!linked() || !HasLink()) return;
  Json::Value pay;
  if (!ParseJsonObject(paramsJson, pay)) return;
  pay["vtv_id"] = session_.vtvId;
  pay["client_id"] = session_.clientId;
  pay["msg_id"] = "13";
  pay["game_id"] = WideToUtf8(args_.gameId);
  WriteLog(L"[VeltroveChannelState] pay data (%s) ", Utf8ToWide(MaskSecrets(WriteCompactJson(pay))).c_str());
  SendEnciphered(pay);
}

// Nothing happens until a login message with code 0 has filled loginData_; after that, each
// request posts the event and sends the hall a fresh login reply.
void VeltroveChannelState::OnRevLoginRequest() {
  if (loginData_.empty()) return;
  Json::Value event;
  event["cmd"] = "exeToGameLogin";
  event["data"] = loginData_;
  host().PostGameEvent(WriteStyledJson(event));
  SendLoginReply();
}

// Refusals: too few entries give 103 and a missing key 101 through AcceptChannelArgs; a link that
// cannot start gives 104.
bool VeltroveChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const ChannelArgsResult<VeltroveArgs> parsed = ParseVeltroveArgs(commandLine_);
  if (!AcceptChannelArgs({L"vtvgame lobby channel", 101}, MaskCommandLineSecrets(commandLine_), parsed.fault,
                         parsed.count, errorCode)) {
    return false;
  }
  args_ = parsed.args;
  // The lambda reads args_.port when the link calls it, so args_ must be set before StartLink.
  if (!StartLink([this](HallLinkEvents events) { return ConnectTcpHall(args_.port, std::move(events)); })) {
    WriteLog(L"%s", L"[vtvgame lobby channel] connect game lobby failed.");
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool VeltroveChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.links = true;
  return ReadWndConfig(keys);
}

// user_id is the command line's account as given, not the id VeltroveUserId cuts from the hall's
// account.
std::string VeltroveChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  params["user_id"] = WideToUtf8(args_.account);
  params["user_key"] = game.userKey.Get();
  params["pf"] = "vtvgame";
  return WriteCompactJson(params);
}

// The bind (msg_id "9") carries only the four line ids; the session ids arrive later, in the
// hall's login message.
void VeltroveChannelState::OnLinkUp() {
  Json::Value bind;
  AddLineIds(bind);
  bind["msg_id"] = "9";
  SendEnciphered(bind);
  WriteLog(L"%s", L"[vtvgame hall] send bind ...");
}

// One read may complete several probes and messages, handled in their order; a partial message
// stays in the reader for the next read.
void VeltroveChannelState::OnHallMessage(const std::string& bytes) {
  for (const VeltroveIncoming& incoming : reader_.Feed(bytes)) {
    if (incoming.probe) {
      SendPlain("0");
    } else {
      OnHallJson(incoming.json);
    }
  }
}

// Other msg_ids and texts that are no object are ignored. A login whose code is not 0 empties
// loginData_, yet still updates the session ids it carries and sends the pid.
void VeltroveChannelState::OnHallJson(const std::string& json) {
  Json::Value message;
  std::string msgId;
  if (!ParseJsonObject(json, message) || !CopyJsonString(message, "msg_id", msgId) || msgId != "1") return;
  WriteLog(L"[vtvgame hall] rev login msg:%s", Utf8ToWide(MaskSecrets(json)).c_str());
  loginData_ = ReadVeltroveLogin(message, session_);
  SendGamePid();
}

// The pid goes as a decimal string, e.g. pid 4321 as "4321".
void VeltroveChannelState::SendGamePid() {
  if (gamePid_ == 0) return;
  Json::Value pid;
  pid["vtv_id"] = session_.vtvId;
  pid["client_id"] = session_.clientId;
  pid["gamePId"] = std::to_string(gamePid_);
  pid["msg_id"] = "20";
  SendEnciphered(pid);
}

// Unlike the other messages, the ids sit under "data" beside msg_id "1", with errcode 0 at the top
// level.
void VeltroveChannelState::SendLoginReply() {
  Json::Value reply;
  reply["errcode"] = 0;
  reply["msg"] = "\xE6\x88\x90\xE5\x8A\x9F";
  Json::Value& data = reply["data"];
  AddLineIds(data);
  data["vtv_id"] = session_.vtvId;
  data["client_id"] = session_.clientId;
  data["msg_id"] = "1";
  SendEnciphered(reply);
}

// Empty text means the padded JSON passed kVeltroveMaxOutgoing (e.g. 10241 bytes pad to 10256) or
// the cipher failed; both get the same log line and the message is dropped.
void VeltroveChannelState::SendEnciphered(const Json::Value& message) {
  if (!HasLink()) return;
  const std::string text = EncodeVeltroveMessage(kVeltroveLinkKey, WriteCompactJson(message));
  if (text.empty()) {
    WriteLog(L"%s", L"[vtvgame hall] message too long for the hall, not sent.");
    return;
  }
  SendToHall(text);
}

void VeltroveChannelState::SendPlain(const std::string& text) { SendToHall(text); }

// Each id is the command line's wide text converted to UTF-8.
void VeltroveChannelState::AddLineIds(Json::Value& message) const {
  message["account"] = WideToUtf8(args_.account);
  message["g_id"] = WideToUtf8(args_.gameId);
  message["s_id"] = WideToUtf8(args_.serverId);
  message["op_id"] = WideToUtf8(args_.opId);
}

}  // namespace GAMELAUNCHER

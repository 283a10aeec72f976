/*
 * Runs the R2 hall channel. It reads its arguments from the process command line, opens a TCP link
 * to the hall's port, and talks to the hall in TAB-ended frames. Each frame is either an
 * AES-enciphered base64 JSON packet or the plain heartbeat. A heartbeat from the hall renews the
 * watchdog. An "init" notice that carries a user id logs the player in, marks the link and starts
 * the watchdog, and "passive_close_game" closes the game. The watchdog's actions post their work
 * to this object's UI task queue; its question reads a shared record whose texts are set before
 * the first Start.
 */
#include "channels/store/r2games/r2games_channel_state.h"

#include <utility>
#include <vector>

#include "channels/shared/args/channel_args_refusal.h"
#include "channels/store/r2games/r2_hall_messages.h"
#include "channels/store/r2games/r2games_settings.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

R2GamesChannelState::R2GamesChannelState(CommonChannelParts parts, R2HeartbeatTimes times)
    : HallLinkChannelState(std::move(parts), kR2GamesLinkRules),
      commandLine_(GetCommandLineW()),
      reader_(kR2FrameEnd, kR2MaxFrame),
      watchdog_(times, WatchdogActions()) {}

// The link goes first: its destructor stops its poll thread, and no event reaches this object after.
R2GamesChannelState::~R2GamesChannelState() {
  EndLink();
  watchdog_.Stop();
}

void R2GamesChannelState::Uninit() {
  watchdog_.Stop();
  CommonChannelState::Uninit();
}

// Each action runs on the watchdog's thread. The heartbeat, restart and close actions post their
// work to the UI thread, while the question blocks the watchdog thread in a message box. The
// heartbeat task also records the current game window as that box's owner.
R2HeartbeatActions R2GamesChannelState::WatchdogActions() {
  const UiTaskPoster poster = tasks_.poster();
  return {
      [poster, this] {
        poster.Post([this] {
          question_->owner = host().GetGameWnd();
          SendFrame(kR2Heartbeat);
        });
      },
      [question = question_] {
        HWND owner = question->owner;
        // A game window closed since then owns no box.
        if (owner && !IsWindow(owner)) owner = nullptr;
        return MessageBoxW(owner, question->text.c_str(), question->caption.c_str(), MB_ICONWARNING | MB_OKCANCEL) ==
               IDOK;
      },
      [poster, this] { poster.Post([this] { SendAction("restart_game"); }); },
      [poster, this] { poster.Post([this] { CloseGameOrExit(); }); },
  };
}

void R2GamesChannelState::OnRevGameClosed() {
  SetLinked(false);
  watchdog_.Stop();
  host().ExitApp(true, true);
}

void R2GamesChannelState::OnRevKickedOut() {
  // The game is closed only once the player dismisses the notice.
  MsgBoxCallback closed = [this](std::wstring, std::wstring, std::wstring&, int) {
    CloseGameOrExit();
    return 0;
  };
  host().ShowMsgBox(LanguageText(L"Notice"), RestartNoticeText(L"invalid user token"), LanguageText(L"OK"), L"",
                    host().GetGameWnd(), L"XML_MSGBOX", std::move(closed), 0);
}

void R2GamesChannelState::SayLastWord() {
  // The close goes out first; SendPacket checks only HasLink, not the linked flag.
  SendAction("close_game");
  SetLinked(false);
  watchdog_.Stop();
}

void R2GamesChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // Only open mode 1 goes to the hall as an open-window request; other modes take the common path.
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  Json::Value params;
  std::string url;
  // A body that is not a JSON object, or that has no non-empty "url", sends nothing.
  if (!ParseJsonObject(paramsJson, params) || !CopyJsonString(params, "url", url) || url.empty()) return;
  SendPacket(R2OpenWindowRequest(actionId_, url));
}

void R2GamesChannelState::Pay(const std::string& paramsJson) {
  // Payment waits for a login reply to mark the link; a request the builder cannot make is
  // dropped.
  if (!linked()) return;
  if (const std::optional<std::string> request = R2PayRequest(actionId_, paramsJson)) SendPacket(*request);
}

void R2GamesChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  // The login status goes to the hall as a report and then to the common handler as well.
  if (action == "R2Login_status") SendPacket(R2LoginReport(actionId_, paramsJson));
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

bool R2GamesChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const ChannelArgsResult<R2GamesArgs> parsed = ParseR2GamesArgs(commandLine_);
  if (!AcceptChannelArgs({L"vtvgame lobby channel", 104}, MaskCommandLineSecrets(commandLine_), parsed.fault,
                         parsed.count, errorCode)) {
    return false;
  }
  args_ = parsed.args;
  actionId_ = WideToUtf8(args_.actionId);
  if (config) config->language = R2HallLanguage(args_.language);
  cipher_ = R2LinkCipher::FromAppKey(config ? config->opAppKey : "");
  // The link is started only once the cipher exists, so the link handlers that use cipher_
  // unchecked always find it set.
  if (!cipher_) {
    // Nothing could be said to the hall, nor read from it.
    WriteLog(L"%s", L"[vtvgame hall] op_app_key gives no link key.");
    *errorCode = 104;
    return false;
  }
  if (!StartLink([this](HallLinkEvents events) { return ConnectTcpHall(args_.port, std::move(events)); })) {
    // The port is the client's text: it may carry a secret's item.
    WriteLog(L"[vtvgame hall] connect (%s) failed. ",
             MaskCommandLineSecrets(std::vector<std::wstring>{args_.port}).c_str());
    WriteLog(L"%s", L"[vtvgame lobby channel] connect game lobby failed.");
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool R2GamesChannelState::LoadResource() {
  WndConfigKeys keys;
  // Only the link keys of the window configuration are read.
  keys.links = true;
  return ReadWndConfig(keys);
}

std::string R2GamesChannelState::BuildGameParams() {
  if (!config) return "";
  // The common parameters, plus the user id and key that OnLoginReply stores from the hall's init
  // reply.
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  params["user_id"] = config->userId.Get();
  params["user_key"] = config->userKey.Get();
  return WriteCompactJson(params);
}

// The first packet on a new link is the "init" action, and the hall's "init" notice is handled as
// the login reply.
void R2GamesChannelState::OnLinkUp() { SendAction("init"); }

void R2GamesChannelState::OnHallMessage(const std::string& bytes) {
  // A read may hold several frames, or part of one: each frame ends at its TAB.
  const HallFrames read = reader_.Feed(bytes);
  // Said once a frame: the reader drops the rest of it up to its TAB without a word.
  if (read.dropped) WriteLog(L"[R2GamesChannelState] a frame over %zu bytes dropped.", kR2MaxFrame);
  for (const std::string& frame : read.frames) {
    // Heartbeat frames are plain text and are never deciphered.
    if (frame == kR2Heartbeat) {
      watchdog_.Renew();
    } else {
      OnHallPayload(frame);
    }
  }
}

void R2GamesChannelState::OnHallPayload(const std::string& frame) {
  // A frame that does not decipher becomes an empty text and still goes to the notice reader.
  const std::string plain = cipher_->Decipher(frame);
  WriteLog(L"[R2GamesChannelState] receive msg data: %s", Utf8ToWide(MaskedR2Text(plain)).c_str());
  const std::optional<R2HallNotice> notice = ReadR2HallNotice(plain);
  // A notice that cannot be read, or one with any other name, is ignored.
  if (!notice) return;
  if (notice->name == "init") {
    OnLoginReply(notice->code, notice->loginParam);
  } else if (notice->name == "passive_close_game") {
    OnPassiveCloseGame();
  }
}

// A lost link stops the heartbeat watch; the next successful login reply starts it again.
void R2GamesChannelState::OnLinkDown() { watchdog_.Stop(); }

void R2GamesChannelState::OnLoginReply(int code, const std::string& loginParam) {
  // A non-zero code skips the uid lookup. A failed reply leaves an earlier link mark as it was, so
  // an init on a link already marked still counts as linked.
  const std::string uid = code == 0 ? R2LoginUid(loginParam) : "";
  if (!uid.empty() && config) {
    config->userId.Set(uid);
    config->userKey.Set(loginParam);
    SetLinked(true);
  }
  if (linked()) {
    // The watchdog's box shows texts of this thread's language, taken once: a thread left asking
    // may still read them.
    if (question_->text.empty()) {
      question_->caption = LanguageText(L"Warning");
      question_->text = RestartNoticeText(L"Network disconnected");
    }
    // On a running watchdog, Start only renews the heartbeat.
    watchdog_.Start();
    WriteLog(L"%s", L"[R2GamesChannelState] login success!");
  } else {
    WriteLog(L"%s", L"[R2GamesChannelState] login failed.");
  }
  // The hall result is reported on success and failure alike.
  ReportHallResult();
}

void R2GamesChannelState::OnPassiveCloseGame() {
  // The reply tells the hall whether there was a game window to close.
  SendPacket(R2PassiveCloseReply(actionId_, host().GetGameWnd() != nullptr));
  CloseGameOrExit();
}

void R2GamesChannelState::CloseGameOrExit() {
  // With a game window, WM_CLOSE is posted to it and the launcher keeps running; without one, the
  // launcher exits.
  if (HWND game = host().GetGameWnd()) {
    PostMessageW(game, WM_CLOSE, 0, 0);
  } else {
    host().ExitApp(true, true);
  }
}

void R2GamesChannelState::SendAction(const std::string& action) { SendPacket(R2ActionRequest(action, actionId_)); }

void R2GamesChannelState::SendPacket(const std::string& json) {
  // Without a link the packet is dropped and nothing is logged.
  if (!HasLink()) return;
  SendFrame(cipher_->Encipher(json));
  WriteLog(L"[R2GamesChannelState] send msg data: %s", Utf8ToWide(MaskedR2Text(json)).c_str());
}

// Every outgoing frame, heartbeat or packet, is sent with the frame end appended.
void R2GamesChannelState::SendFrame(const std::string& frame) { SendToHall(frame + kR2FrameEnd); }

}  // namespace GAMELAUNCHER

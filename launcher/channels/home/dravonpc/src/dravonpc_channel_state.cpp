/*
 * Runs the DravonPc hall channel over a TCP link to the port named on the command line. HandleArgs
 * parses the arguments and starts the link, and OnLinkUp sends message 1. The hall's bytes go
 * through reader_, which cuts them into frames, and OnHallJson dispatches each frame by its
 * msg_id. The init answer (1) may hand over a 16-byte linkKey_, which later frames are enciphered
 * with, and is followed by the login request (2). The ticket answer reaches the game through
 * ForwardTicket, either when the game asks with exeToGameLogin or, if the game asked first, as
 * soon as the ticket arrives (loginPending_). Answer 3 closes the game and answer 5 opens the QR
 * payment window.
 */
#include "channels/home/dravonpc/dravonpc_channel_state.h"

#include <string>
#include <utility>

#include "channels/home/dravonpc/dravonpc_args.h"
#include "channels/home/dravonpc/dravonpc_frames.h"
#include "channels/home/dravonpc/dravonpc_settings.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "support/text/utf8_limit.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The flags word of the frame sent on link up, before any init answer can have given a key.
constexpr std::uint32_t kFirstFrameFlags = 1;
// Only a "datastr" of exactly this many bytes replaces linkKey_; any other size is ignored.
constexpr std::size_t kLinkKeyLength = 16;
// How many bytes of a refused code's JSON text the log keeps.
constexpr unsigned kLoggedInitCodeBytes = 64;

// A JSON integer, or a decimal number in a string; false for anything else.
bool HallNumber(const Json::Value& value, int& out) {
  int32_t number = 0;
  if (JsonInt32(value, number)) {
    out = number;
    return true;
  }
  if (!value.isString()) return false;
  const std::string text = value.asString();
  // At most 9 digits keeps stoi inside int (999999999 < 2^31). Signs, spaces and empty text are
  // refused, so the text "-5" is false while the JSON integer -5 passes above.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(text);
  return true;
}

// "0", "00", "-0": a decimal text that reads as 0.
bool IsDecimalZero(const std::string& text) {
  // A leading sign is skipped, but at least one digit must follow it: "-00" gives digits 1, size 3
  // and no non-zero after it, so true, while "-" alone is false.
  const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > digits && text.find_first_not_of('0', digits) == std::string::npos;
}

// The init answer's "error_code" lets the link go on when it is missing, neither a number nor a
// text, or 0. Any other number refuses, also one past every integer type (1e19), and so does any
// other text.
bool InitCodeIsZero(const Json::Value& code) {
  double number = 0;
  // Both 0.0 and -0.0 compare equal to 0 here.
  if (JsonNumber(code, number)) return number == 0;
  std::string text;
  if (JsonText(code, text)) return IsDecimalZero(text);
  // Missing, null, bool, array or object codes let the link go on.
  return true;
}

// The refused code as the log shows it: the number it reads as, else as the hall wrote it, cut
// short.
std::wstring LoggedInitCode(const Json::Value& code) {
  int number = 0;
  // An int32 or a short digit text logs as its number, so "007" shows as 7; a float, a long text
  // or an object logs as its one-line JSON.
  if (HallNumber(code, number)) return std::to_wstring(number);
  return Utf8ToWide(Utf8Excerpt(WriteOneLineJson(code), 0, kLoggedInitCodeBytes));
}

}  // namespace

DravonPcChannelState::DravonPcChannelState(CommonChannelParts parts)
    : HallLinkChannelState(std::move(parts), kDravonPcLinkRules), commandLine_(GetCommandLineW()) {}

// The link goes first: its destructor stops its poll thread, and no event reaches this object after.
DravonPcChannelState::~DravonPcChannelState() {
  EndLink();
  qrPay_.reset();
}

// The pay window goes too, with its image: no loop is left to handle its close.
void DravonPcChannelState::StopCalls() { qrPay_.reset(); }

void DravonPcChannelState::OnRevGameClosed() { host().ExitApp(true, false); }

void DravonPcChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

void DravonPcChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // Only mode 1 goes to the hall, as message 4 with the URL-decoded address under "weburl"; every
  // other mode takes the common path.
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  Json::Value params;
  std::string url;
  // Bad JSON, or a missing or empty "url", sends nothing.
  if (!ParseJsonObject(paramsJson, params) || !CopyJsonString(params, "url", url) || url.empty()) return;
  SendHallMessage(4, kDravonPcEnciphered, "weburl", UrlDecode(url));
}

void DravonPcChannelState::Pay(const std::string& paramsJson) {
  Json::Value params;
  std::string cmd;
  std::string param;
  // Only "payqr" commands are sent; "param" may be missing, and then message 5 carries an empty
  // "payparam".
  if (!ParseJsonObject(paramsJson, params) || !CopyJsonString(params, "cmd", cmd) || cmd != "payqr") return;
  CopyJsonString(params, "param", param);
  SendHallMessage(5, kDravonPcEnciphered, "payparam", param);
}

void DravonPcChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  if (action == "exeToGameLogin") {
    // With no ticket yet the request is remembered, and OnHallTicket forwards the ticket once it
    // arrives.
    if (ticket_.empty()) {
      loginPending_ = true;
    } else {
      ForwardTicket();
    }
    return;
  }
  if (action == "qrpayinfo_close") {
    // Only the window closes; qrPay_ is kept for the next payment.
    if (qrPay_) qrPay_->Close();
    return;
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

bool DravonPcChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const DravonPcArgs args = ParseDravonPcArgs(commandLine_);
  // Only a command line with enough entries is logged, with its secrets masked.
  if (args.enoughEntries) {
    WriteLog(L"[Dravongame channel] handle args:%s ", MaskCommandLineSecrets(commandLine_).c_str());
  }
  gameAltIndex_ = args.gameAltIndex;
  // With too few entries or an empty port no link is tried, and the call fails with 102 just like
  // a failed start.
  if (args.enoughEntries && !args.port.empty()) {
    if (StartLink([&args](HallLinkEvents events) { return ConnectTcpHall(args.port, std::move(events)); })) {
      *errorCode = 0;
      return true;
    }
  }
  WriteLog(L"%s", L"[Dravongame channel] connect game lobby failed.");
  *errorCode = 102;
  return false;
}

bool DravonPcChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  keys.loginPage = true;
  const bool read = ReadWndConfig(keys);
  // The window is kept hidden whether or not the read succeeded; only the read's result is
  // returned.
  if (wndConfig) wndConfig->wnd_visible = 0;
  return read;
}

std::string DravonPcChannelState::BuildGameParams() {
  // Without a config the game gets an empty parameter text.
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  params["channel_id"] = game.channelId.Get();
  // The user id may already have been replaced by the hall's account in OnHallTicket.
  params["user_id"] = game.userId.Get();
  params["exe_extra_parame"] = game.exeExtraParam;
  return WriteCompactJson(params);
}

// Message 1 with no extra member: only the ids go out, plain.
void DravonPcChannelState::OnLinkUp() { SendHallMessage(1, kFirstFrameFlags); }

void DravonPcChannelState::OnHallMessage(const std::string& bytes) {
  // The key is passed by reference, so frames after an init answer in the same batch are already
  // decoded with the new linkKey_.
  const bool dropped = reader_.Feed(bytes, linkKey_, [this](const DravonPcFrame& frame) { OnHallJson(frame.text); });
  if (dropped) WriteLog(L"%s", L"Error: socket header is invalid, bytes dropped.");
}

void DravonPcChannelState::OnHallJson(const std::string& json) {
  Json::Value message;
  int msgId = 0;
  // A message whose msg_id is neither an int32 nor a short digit text is ignored.
  if (!ParseJsonObject(json, message) || !HallNumber(JsonMember(message, "msg_id"), msgId)) return;
  switch (msgId) {
    case 1: {
      const Json::Value& errorCode = JsonMember(message, "error_code");
      // A refused init is only logged: no login request follows, and the link stays up.
      if (!InitCodeIsZero(errorCode)) {
        WriteLog(L"Error: Init game failed code: %s", LoggedInitCode(errorCode).c_str());
        return;
      }
      std::string key;
      // A key of another size keeps the previous linkKey_; while that is empty, SendHallMessage
      // sends plain frames.
      if (CopyJsonString(message, "datastr", key) && key.size() == kLinkKeyLength) linkKey_ = key;
      WriteLog(L"[DravonPC hall] recv init msg of alt %d and will ask login...", gameAltIndex_);
      // Asks for the ticket, enciphered when a key is held.
      SendHallMessage(2, kDravonPcEnciphered);
      return;
    }
    case 2:
      OnHallTicket(message);
      return;
    case 3:
      host().CloseGame(false);
      return;
    case 5: {
      std::string qrpayinfo;
      if (CopyJsonString(message, "qrpayinfo", qrpayinfo)) ShowQrPay(qrpayinfo);
      return;
    }
    default:
      return;
  }
}

void DravonPcChannelState::OnHallTicket(const Json::Value& message) {
  std::string account;
  // The account replaces the config's user id, which BuildGameParams later sends as user_id.
  if (CopyJsonString(message, "user_account", account) && config) config->userId.Set(account);
  CopyJsonString(message, "user_ticketdata", ticket_);
  MaskInLog(ticket_);
  // A game that asked before the ticket came gets it now, and only once.
  if (loginPending_ && !ticket_.empty()) {
    loginPending_ = false;
    ForwardTicket();
  }
  WriteLog(L"[DravonPC hall] recv alt %d ticket login: %s", gameAltIndex_, Utf8ToWide(account).c_str());
}

// Then the window is told: a hall that goes before the game runs would leave it waiting for ever.
void DravonPcChannelState::OnLinkDown() { host().CloseGame(false); }

void DravonPcChannelState::ShowQrPay(const std::string& qrpayinfo) {
  Json::Value info;
  std::string url;
  int32_t code = -1;
  // Only code 0 reads the image address from data.qrcode.png. Otherwise url stays empty, and the
  // window still opens while Show logs that the address is no web address.
  if (ParseJsonObject(qrpayinfo, info) && JsonInt32(JsonMember(info, "code"), code) && code == 0) {
    CopyJsonString(JsonMember(JsonMember(info, "data"), "qrcode"), "png", url);
  }
  // One pay object is made and reused; its temp image names begin with the op id and the game id.
  if (!qrPay_ && config) qrPay_ = std::make_unique<DravonPcQrPay>(config->opId + "_" + config->gameId);
  if (qrPay_) qrPay_->Show(host().GetGameWnd(), url);
}

void DravonPcChannelState::ForwardTicket() {
  Json::Value event;
  event["cmd"] = "exeToGameLogin";
  event["data"] = ticket_;
  host().PostGameEvent(WriteOneLineJson(event));
}

bool DravonPcChannelState::SendHallMessage(int msgId, std::uint32_t flags, const std::string& key,
                                           const std::string& value) {
  // Without a link or a config nothing is sent and false is returned.
  if (!HasLink() || !config) return false;
  Json::Value body;
  body["game_id"] = config->gameId;
  body["op_id"] = config->opId;
  body["game_altIndex"] = gameAltIndex_;
  body["msg_id"] = msgId;
  // An empty key adds no member, so messages 1 and 2 carry only the ids.
  if (!key.empty()) body[key] = value;
  const std::string frame = EncodeDravonPcFrame(WriteOneLineJson(body), flags, linkKey_);
  // An empty frame means the body was larger than kDravonPcMaxBody.
  if (frame.empty()) return false;
  return SendToHall(frame);
}

}  // namespace GAMELAUNCHER

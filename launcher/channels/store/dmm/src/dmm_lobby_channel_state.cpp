/*
 * Implements the DMM lobby channel. HandleArgs reads the viewer id and one-time token from the
 * command line, and BuildGameParams hands them to the game inside its JSON parameters. OnAction
 * starts the program at once. Purchase asks and pay failures both go through AskPlayer's modal
 * box: accepting a purchase posts payOk to the game, and accepting the points offer opens the DMM
 * points page.
 */
#include "channels/store/dmm/dmm_lobby_channel_state.h"

#include <utility>

#include "channels/shared/args/channel_args_refusal.h"
#include "channels/store/dmm/dmm_pay_ask.h"
#include "channels/store/dmm/dmm_settings.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/shell/url_opening.h"
#include "support/text/string_replace.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// What the box's callback hears for its cancel or close control.
constexpr wchar_t kCancelledWord[] = L"cancle";

}  // namespace

// The process's command line is taken here. UseCommandLine must replace it before HandleArgs runs,
// because that is the only place it is parsed.
DmmLobbyChannelState::DmmLobbyChannelState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)), commandLine_(GetCommandLineW()) {}

void DmmLobbyChannelState::OnAction() {
  WriteLog(L"%s", L"[dmm hall] on action succ. ");
  host().ReportHardwareInfo();
  host().StartProgram();
}

void DmmLobbyChannelState::OnPaySuccess() {
  host().ShowMsgBox(LanguageText(L"Notice"), LanguageText(L"payment successful"), LanguageText(L"OK"), L"",
                    host().GetMainWnd(), L"XML_MSGBOX", nullptr, 0);
}

void DmmLobbyChannelState::OnPayFail() {
  const std::wstring content = LanguageText(L"cause:") + LanguageText(L"Insufficient DMM points. Go to recharge?");
  if (AskPlayer(content)) OpenWebAddress(kDmmPointsPurchasePage);
}

void DmmLobbyChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void DmmLobbyChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

void DmmLobbyChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
}

void DmmLobbyChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  if (action == "openVip") return;
  if (action == "pay_ask") {
    AskPurchase(paramsJson);
    return;
  }
  CommonChannelState::HandleAcMsg(action, paramsJson);
}

void DmmLobbyChannelState::AskPurchase(const std::string& params) {
  // Without the points the brackets stay empty: the player sees so and decides.
  const std::string points = DmmPayAskPoints(params);
  // For the params "300|item", the placeholder becomes "[300]". For malformed params,
  // DmmPayAskPoints returns "", so the box shows "[]".
  std::wstring content = LanguageText(L"Purchase with [XXX] DMM points?");
  ReplaceAllW(content, L"[XXX]", L"[" + AnsiToWide(points) + L"]");
  // A cancel or close sends the game nothing. Any other answer posts payOk with an empty info.
  if (!AskPlayer(content)) return;
  Json::Value confirmed;
  confirmed["cmd"] = "payOk";
  confirmed["info"] = "";
  host().PostGameEvent(WriteStyledJson(confirmed));
}

bool DmmLobbyChannelState::AskPlayer(const std::wstring& content) {
  std::wstring answer;
  // The callback only records which button was reported. It captures the local answer by
  // reference, so it must not be called after AskPlayer returns.
  MsgBoxCallback keep = [&answer](std::wstring button, std::wstring, std::wstring&, int) {
    answer = std::move(button);
    return 0;
  };
  host().ShowModalMsgBox(LanguageText(L"Notice"), content, LanguageText(L"OK"), L"", host().GetMainWnd(),
                         L"XML_MSGBOX2", std::move(keep), 0, false);
  // Only the cancel word counts as a refusal. An answer that stays empty, because the callback
  // never ran, counts as acceptance.
  return answer != kCancelledWord;
}

bool DmmLobbyChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const ChannelArgsResult<DmmArgs> parsed = ParseDmmArgs(commandLine_);
  // The token is registered for masking before anything below can write to the log.
  MaskInLog(parsed.args.onetimeToken);
  if (!AcceptChannelArgs({L"dmm lobby channel", 104}, MaskedDmmCommandLine(commandLine_), parsed.fault, parsed.count,
                         errorCode)) {
    return false;
  }
  // args_ changes only after the line is accepted. If HandleArgs failed or never ran,
  // BuildGameParams sends empty viewer id and token values.
  args_ = parsed.args;
  *errorCode = 0;
  return true;
}

bool DmmLobbyChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  return ReadWndConfig(keys);
}

std::string DmmLobbyChannelState::BuildGameParams() {
  // Without a configuration, the game gets an empty string rather than JSON.
  if (!config) return "";
  GameParamExtras extras;
  extras.opGameName = false;
  Json::Value params = CommonGameParams(*config, extras);
  // These keys are assigned after the common ones, so any common key of the same name is
  // overwritten.
  params["pf"] = "dmmgame";
  params["viewer_id"] = WideToUtf8(args_.viewerId);
  params["onetime_token"] = WideToUtf8(args_.onetimeToken);
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

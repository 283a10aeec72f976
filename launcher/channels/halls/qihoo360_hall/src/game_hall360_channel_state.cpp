/*
 * Works the 360 game hall channel through Hall360Library. Only a HandleArgs that accepts the
 * command line sets argsValid_, and the game start, payment and exit steps each check it first, so
 * a refused line leaves the hall untouched. At game start the hall's answer for the game's window
 * decides whether the window is enabled, focused, brought forward or sent WM_CLOSE.
 */
#include "channels/halls/qihoo360_hall/game_hall360_channel_state.h"

#include <utility>
#include <vector>

#include "channels/halls/qihoo360_hall/hall360_settings.h"
#include "channels/shared/args/channel_args_refusal.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/shell/process_windows.h"
#include "support/shell/url_opening.h"
#include "support/shell/window_front.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

GameHall360ChannelState::GameHall360ChannelState(CommonChannelParts parts)
    : Qihoo360ChannelState(std::move(parts)), commandLine_(GetCommandLineW()), hall_(exeDir() + kHall360LibraryName) {}

void GameHall360ChannelState::OnGameStarted() {
  if (!argsValid_) return;
  const HWND known = host().GetGameWnd();
  // The host's window is preferred; otherwise the game process's windows are searched, and a null
  // window still goes to the hall.
  const HWND game = known ? known : FindGameWnd();
  const std::optional<int> result = hall_.UserAuthentic(game);
  if (result == kHall360AuthUsable || result == kHall360Authenticated) {
    EnableWindow(game, TRUE);
    SetFocus(game);
  }
  // No answer, when the library or its export cannot be used, is logged as 0.
  WriteLog(L"[360 gamehall] user auth res(%d)", result.value_or(0));
  if (result == kHall360Authenticated) {
    BringWindowToFront(game, false);
  } else if (game) {
    PostMessageW(game, WM_CLOSE, 0, 0);
  }
}

HWND GameHall360ChannelState::FindGameWnd() const {
  const std::vector<HWND> found = FindProcessWindows(host().GetGamePid(), nullptr, L"", L"");
  return found.empty() ? nullptr : found.front();
}

void GameHall360ChannelState::Pay(const std::string& paramsJson) {
  if (!argsValid_) return;
  Json::Value params;
  std::string url;
  // A text that is no JSON object, a missing "url" or an empty one ends the payment without a log.
  if (!ParseJsonObject(paramsJson, params) || !CopyJsonString(params, "url", url) || url.empty()) return;
  // The hall opens it as a page; anything else the game sends is not handed on.
  if (!IsWebAddress(url)) {
    WriteLog(L"%s", L"[360game hall] pay url is no web address.");
    return;
  }
  hall_.OpenPayUrl(url);
}

void GameHall360ChannelState::OnExitApp() {
  if (argsValid_) hall_.Open360Game();
}

bool GameHall360ChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const ChannelArgsResult<Hall360Args> parsed = ParseHall360Args(commandLine_);
  // The secret values are handed to MaskInLog before AcceptChannelArgs and the lines below log
  // anything.
  MaskInLog(parsed.args.authKey);
  MaskInLog(parsed.args.extraInfo);
  if (!AcceptChannelArgs({L"360game lobby channel", 104}, MaskedHall360CommandLine(commandLine_), parsed.fault,
                         parsed.count, errorCode)) {
    if (parsed.fault == ChannelArgsFault::kBadValue) {
      // uid is logged as given; the two secret values show only as *** or empty.
      WriteLog(L"[360game hall] params (%s,%s,%s) is null. ", MaskedHall360Value(parsed.args.authKey).c_str(),
               parsed.args.uid.c_str(), MaskedHall360Value(parsed.args.extraInfo).c_str());
      WriteLog(L"%s", L"[360game lobby channel] connect game lobby failed.");
    }
    return false;
  }
  args_ = parsed.args;
  argsValid_ = true;
  *errorCode = 0;
  return true;
}

std::string GameHall360ChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  params["user_id"] = WideToUtf8(args_.uid);
  params["user_key"] = WideToUtf8(args_.authKey);
  params["pf_key"] = WideToUtf8(args_.extraInfo);
  // Before a line is accepted args_ is empty, so the three values go out as empty strings.
  params["pf"] = "360game";
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

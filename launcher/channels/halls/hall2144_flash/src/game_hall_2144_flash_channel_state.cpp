/*
 * Holds the 2144 flash hall channel's state. HandleArgs reads the token, source and extension from
 * the command line. BuildGameParams hands them to the game as its SDK token, app id and app
 * secret. OnExitApp starts the hall's companion. The command line defaults to the process's own,
 * so UseCommandLine has an effect only before HandleArgs.
 */
#include "channels/halls/hall2144_flash/game_hall_2144_flash_channel_state.h"

#include "channels/shared/hall2144_family/game_page_url.h"
#include "channels/shared/hall2144_family/hall2144_args.h"
#include "channels/shared/hall2144_family/hall2144_family_settings.h"
#include "channels/shared/hall2144_family/hall_program_start.h"
#include "channels/halls/hall2144_flash/flash_companion.h"
#include "channels/shared/windows/ie_pay_wnd.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

GameHall2144FlashChannelState::GameHall2144FlashChannelState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)), commandLine_(GetCommandLineW()) {}

void GameHall2144FlashChannelState::OnAction() { StartHallProgram(host()); }

bool GameHall2144FlashChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge,
                                              std::shared_ptr<GameConfig> gameConfig, GameMessageSink* sink) {
  // The launcher window is hidden only after the common start succeeded; a failed start leaves it
  // shown.
  if (!CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink)) return false;
  UseLauncherWnd([](LauncherWndBase& window) { window.ShowLauncher(false); });
  return true;
}

void GameHall2144FlashChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void GameHall2144FlashChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

void GameHall2144FlashChannelState::OnExitApp() { StartFlashCompanion(GetExePath()); }

void GameHall2144FlashChannelState::Pay(const std::string& paramsJson) {
  const std::string url = UrlOfParams(paramsJson);
  // Params without a url open no window.
  if (url.empty()) return;
  // The window deletes itself when it closes.
  (new ChannelIEBrowserWnd)->ShowPayWnd(host().GetGameWnd(), Utf8ToWide(url));
}

// The result rests on commandLine_ alone; ctx is not read. An empty line fails with 103, set
// inside ReadHall2144Args.
bool GameHall2144FlashChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  Hall2144Args args;
  if (!ReadHall2144Args(commandLine_, errorCode, args)) return false;
  // Only "name=value" entries count: a bare "--token" leaves the token as it was.
  token_ = args.ValueAfterPrefix(L"--token=");
  source_ = args.ValueAfterPrefix(L"--source=");
  fcExt_ = args.ValueAfterPrefix(L"--fcext=");
  // Source and extension may be empty; only a missing token fails. For example, "--source=1" alone
  // gives 102.
  if (token_.empty()) {
    *errorCode = 102;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool GameHall2144FlashChannelState::LoadResource() { return ReadWndConfig(kHall2144WndConfigKeys); }

std::string GameHall2144FlashChannelState::BuildGameParams() {
  // Without a loaded config there are no params at all, not even the token. Values appear only
  // after HandleArgs stored them.
  if (!config) return "";
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  params["dravo_sdk_token"] = WideToUtf8(token_);
  params["dravo_sdk_appid"] = WideToUtf8(source_);
  params["dravo_sdk_appsecret"] = WideToUtf8(fcExt_);
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

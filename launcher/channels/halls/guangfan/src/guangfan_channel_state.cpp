/*
 * Drives the GuangFan hall's start-up. HandleArgs runs Login, which reads the login page address
 * and shows the modal IE login window. When that window yields a code, Login exchanges it with the
 * game's server. OnWebLoginResult keeps the page's result in userInfo_ and loggedIn_, and Refuse
 * marks the login refused and sets the exit code. OnAction starts the game and Pay opens a pay
 * window only after a login. BuildGameParams fills the game's JSON from what the exchange stored
 * in the config.
 */
#include "channels/halls/guangfan/guangfan_channel_state.h"

#include <json/value.h>

#include <memory>
#include <utility>

#include "channels/halls/guangfan/guangfan_code_exchange.h"
#include "channels/halls/guangfan/guangfan_login_page.h"
#include "channels/halls/guangfan/guangfan_settings.h"
#include "channels/shared/web_login/ie_login_wnd.h"
#include "channels/shared/web_login/login_failed_box.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "gf_pay_ie_wnd.h"
#include "support/log/launcher_log.h"
#include "support/shell/game_web_address.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kReportLogType[] = "pc_clientreport";

// The "url" member of the game's parameter JSON; "" when there is none.
std::string UrlOfParams(const std::string& paramsJson) {
  Json::Value root;
  std::string url;
  // A reply that fails to parse as an object leaves url empty, and Pay then opens nothing.
  if (ParseJsonObject(paramsJson, root)) CopyJsonString(root, "url", url);
  return url;
}

}  // namespace

GameHallGuangFanChannelState::GameHallGuangFanChannelState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)) {}

// Without window settings the progress shows; with them, only when wnd_visible is non-zero.
bool GameHallGuangFanChannelState::ShowStartProgress() { return !wndConfig || wndConfig->wnd_visible != 0; }

void GameHallGuangFanChannelState::OnAction() {
  if (loggedIn_) {
    WriteLog(L"%s", L"[game hall] on action succ. ");
    host().ReportHardwareInfo();
    host().StartProgram();
    return;
  }
  WriteLog(L"%s", L"[game hall] on action failed then try later. ");
  // Not logged in: nothing starts, and the launcher window is asked to try again.
  PostToLauncherWnd(kRetryMessage, 0);
}

void GameHallGuangFanChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void GameHallGuangFanChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

void GameHallGuangFanChannelState::Pay(const std::string& paramsJson) {
  if (!loggedIn_) return;
  const std::string url = UrlOfParams(paramsJson);
  if (url.empty()) return;
  GFPayIEWnd::Open(host().GetGameWnd(), url);
}

bool GameHallGuangFanChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  if (Login()) {
    *errorCode = 0;
    return true;
  }
  *errorCode = 102;
  return false;
}

bool GameHallGuangFanChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

std::string GameHallGuangFanChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  // user_id and sw_account both carry the account the exchange stored in loginResult.
  params["user_id"] = game.loginResult.Get();
  params["sw_msg"] = game.loginData.Get();
  params["sw_account"] = game.loginResult.Get();
  params["exe_extra_parame"] = game.exeExtraParam;
  params["dravo_sdk_token"] = game.brandSdkToken.Get();
  return WriteCompactJson(params);
}

bool GameHallGuangFanChannelState::Login() {
  const std::string page = ReadGfChannelUrl(exeDir());
  config->bintangUrl = page;
  // Login reads userInfo_ and refused_ after RunModal, so what the callback set decides the
  // result.
  IeLoginWnd::RunModal(std::make_unique<IeLoginWnd>(kGuangFanLoginClass, GuangFanLandingCode), kGuangFanLoginTitle,
                       Utf8ToWide(page),
                       [this](const int& ret, const std::string&, const QLKITDLL::tagPFUserInfo& info) {
                         return OnWebLoginResult(ret, info);
                       });
  // userInfo_.user_id holds the landing page's code. With an empty code and no refusal, Login
  // still succeeds, but loggedIn_ stays false, so OnAction keeps retrying.
  if (!refused_ && !userInfo_.user_id.empty()) ExchangeCode();
  return !refused_;
}

bool GameHallGuangFanChannelState::OnWebLoginResult(const int& ret, const QLKITDLL::tagPFUserInfo& info) {
  WriteLog(L"[game hall] from web login(%d) ", ret);
  // The report goes out for every result, successful or not.
  host().reports().Report("80301", "from web login", 0, "", kReportLogType);
  if (ret != 0) {
    Refuse();
    return false;
  }
  userInfo_ = info;
  // The window gets true only when the page gave a non-empty code.
  loggedIn_ = !userInfo_.user_id.empty();
  return loggedIn_;
}

void GameHallGuangFanChannelState::Refuse() {
  refused_ = true;
  // kExitWebLoginRefused becomes the process's exit code, and refused_ makes Login return false.
  host().SetExitCode(kExitWebLoginRefused);
  host().reports().Report("80302", "from web close", 0, "", kReportLogType);
}

void GameHallGuangFanChannelState::ExchangeCode() {
  std::string page;
  // The code travels in userInfo_.user_id, set by GuangFanLandingCode through the login window.
  const int result = ExchangeGuangFanCode(*config, userInfo_.user_id, page);
  if (result == 0) return;
  // Every failure refuses the login, so HandleArgs reports 102 even though loggedIn_ is already
  // true.
  Refuse();
  // Any result except the open-page answer shows the login-failed box; that answer opens the page
  // the server named instead.
  if (result != kGuangFanOpenPageCode) {
    ShowLoginFailedBox(host());
    return;
  }
  // As every address a game or service names: only a web page opens.
  OpenGameWebAddress(page);
}

}  // namespace GAMELAUNCHER

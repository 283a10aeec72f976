/*
 * Holds a web hall channel's login state and answers the host's calls. TakeLoginResult takes the
 * web login's result, FinishLogin then decides whether the start goes on, and Pay opens a page
 * only after a successful login. OpenUrl in mode 1 and Pay accept web addresses only, and the
 * game's parameters carry the cookie and the login record. Reports go out under the
 * "pc_clientreport" log type.
 */
#include "channels/shared/web_hall/web_hall_channel_state.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#include "core/app/app/exit_codes.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kReportLogType[] = "pc_clientreport";

}  // namespace

WebHallChannelState::WebHallChannelState(CommonChannelParts parts) : CommonChannelState(std::move(parts)) {}

// The web engine processes under the executable's folder end together with this state.
WebHallChannelState::~WebHallChannelState() { EndWebEngines(exeDir()); }

// A stored command line takes the place of the process's own.
std::wstring WebHallChannelState::CommandLine() const { return commandLine_ ? *commandLine_ : GetCommandLineW(); }

void WebHallChannelState::OnAction() {
  WriteLog(L"%s", L"[Dravongame hall] on action succ. ");
  host().ReportHardwareInfo();
  host().StartProgram();
}

void WebHallChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void WebHallChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // Only mode 1 opens in the channel's web windows; every other mode keeps the common behaviour.
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  const std::string url = JsonObjectString(paramsJson, "url");
  if (IsWebAddress(url)) webWindows().OpenUrl(Utf8ToWide(url));
}

void WebHallChannelState::Pay(const std::string& paramsJson) {
  if (!loggedIn_) return;
  const std::string url = JsonObjectString(paramsJson, "url");
  if (IsWebAddress(url)) webWindows().OpenWeb(cookie_, Utf8ToWide(url), false);
}

bool WebHallChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

Json::Value WebHallChannelState::WebHallGameParams() const {
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  params["exe_extra_parame"] = game.exeExtraParam;
  params["cookie"] = cookie_;
  AddLoginRecordParams(userInfo_, params);
  return params;
}

bool WebHallChannelState::TakeLoginResult(int code, const QLKITDLL::tagPFUserInfo& info) {
  WriteLog(L"[Dravongame hall] from web login(%d) ", code);
  Report("80301", "from web login", "");
  // Every result is logged and reported as 80301; a failed one leaves loggedIn_ and userInfo_ as
  // they were.
  if (code != kLoginSucceeded) return false;
  userInfo_ = info;
  // Seconds since the record's login_time; a login_time that atoll cannot read counts as 0.
  WriteLog(L"[Dravongame hall] from web login timeout(%d) ",
           static_cast<int>(std::time(nullptr) - std::atoll(info.login_time.c_str())));
  loggedIn_ = true;
  return true;
}

void WebHallChannelState::RefuseClosedLogin() {
  host().SetExitCode(kExitWebLoginRefused);
  Report("80302", "from web close", "");
}

void WebHallChannelState::RefuseUnfinishedLogin() {
  WriteLog(L"%s", L"[Dravongame hall] the login ended without a result.");
  host().SetExitCode(kExitWebLoginRefused);
  host().ShowModalMsgBox(LanguageText(L"Notice"), RestartNoticeText(L"login game failed ..."), LanguageText(L"OK"), L"",
                         host().GetMainWnd(), L"XML_MSGBOX", MsgBoxCallback(), 0, false);
}

bool WebHallChannelState::FinishLogin(bool refused) {
  // A refused login returns at once, without the failure box.
  if (refused) return false;
  if (!loggedIn_) RefuseUnfinishedLogin();
  return loggedIn_;
}

void WebHallChannelState::Report(const char* eventId, const char* label, const char* value) const {
  // Every report passes 0 and an empty text after the log type.
  host().reports().Report(eventId, label, 0, value, kReportLogType, "");
}

}  // namespace GAMELAUNCHER

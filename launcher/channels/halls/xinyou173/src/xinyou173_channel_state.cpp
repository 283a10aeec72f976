/*
 * Runs the XinYou173 hall channel. At start-up, HandleArgs logs the masked command line and calls
 * Login, which ends any web engine processes, opens the hall's login page and blocks until the
 * page finishes. The page's login callback, OnWebLoginResult, either sets loggedIn_ or calls
 * RefuseLogin, which sets loginFailed_ and the exit code; Login then answers from those two flags.
 * Later, mode-1 page opens and payments become web windows of the library sized by the channel's
 * page and pay constants, and payments only open after a login.
 */
#include "channels/halls/xinyou173/xinyou173_channel_state.h"

#include <utility>

#include "channels/halls/xinyou173/xinyou173_login_text.h"
#include "core/app/app/exit_codes.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/shell/url_opening.h"
#include "support/text/command_line_switches.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Handed back through errorCode when Login fails; success hands back 0.
constexpr int kLoginFailedCode = 102;
// What the page's login callback gets after a login; any other code is a closed page.
constexpr int kPageLoggedIn = 200;
// The log type that every ReportLogin event is filed under.
constexpr char kReportLogType[] = "pc_clientreport";

// Entry zero is the program path, so more than one entry means arguments follow; only then is the
// line logged.
bool HasArguments(const std::wstring& commandLine) { return SplitCommandLine(commandLine).size() > 1; }

// The "url" text of the game's parameters; "" when there is none.
std::string UrlOf(const std::string& paramsJson) {
  Json::Value params;
  std::string url;
  // A text that is no JSON object, or that has no string "url", leaves url empty, which
  // IsWebAddress then turns away, so nothing opens.
  if (ParseJsonObject(paramsJson, params)) CopyJsonString(params, "url", url);
  return url;
}

}  // namespace

XinYou173ChannelState::XinYou173ChannelState(CommonChannelParts parts) : CommonChannelState(std::move(parts)) {}

// Engines left by the login page are ended when the state goes, as Login also does before it opens
// one.
XinYou173ChannelState::~XinYou173ChannelState() { EndWebEngines(exeDir()); }

// Without a window configuration the progress shows; with one, it shows only when wnd_visible is
// non-zero.
bool XinYou173ChannelState::ShowStartProgress() { return !wndConfig || wndConfig->wnd_visible != 0; }

void XinYou173ChannelState::OnAction() {
  WriteLog(L"%s", L"[Dravongame hall] on action succ. ");
  host().ReportHardwareInfo();
  host().StartProgram();
}

void XinYou173ChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void XinYou173ChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

void XinYou173ChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // Only mode 1 stays in this channel, as a web window of the page size; every other mode goes to
  // the common handling untouched.
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  const std::string url = UrlOf(paramsJson);
  if (IsWebAddress(url)) webLogin().OpenWeb(url, kXinYou173PageWidth, kXinYou173PageHeight, kXinYou173PageFlags);
}

void XinYou173ChannelState::Pay(const std::string& paramsJson) {
  // Payment pages open only after OnWebLoginResult has accepted a login.
  if (!loggedIn_) return;
  const std::string url = UrlOf(paramsJson);
  if (IsWebAddress(url)) webLogin().OpenWeb(url, kXinYou173PayWidth, kXinYou173PayHeight, kXinYou173PayFlags);
}

bool XinYou173ChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const std::wstring commandLine = GetCommandLineW();
  if (HasArguments(commandLine)) {
    // Secrets in the command line are masked before it is logged.
    WriteLog(L"[Dravongame lobby channel] handle args:%s ", MaskCommandLineSecrets(commandLine).c_str());
  }
  if (Login()) {
    *errorCode = 0;
    return true;
  }
  WriteLog(L"%s", L"[Dravongame channel] connect game lobby failed.");
  *errorCode = kLoginFailedCode;
  return false;
}

bool XinYou173ChannelState::LoadResource() {
  // Only the links and login-page keys are asked for; ReadWndConfig's answer is the result.
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

std::string XinYou173ChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  // The common parameters come first and the channel's keys go over them; sw_msg carries the whole
  // page text that OnWebLoginResult stored.
  Json::Value params = CommonGameParams(game, GameParamExtras());
  params["channel_id"] = game.channelId.Get();
  params["exe_extra_parame"] = game.exeExtraParam;
  params["rvn_pay_url"] = game.rvnPayUrl;
  params["rvn_server_id"] = game.rvnServerId;
  params["sw_msg"] = game.loginData.Get();
  params["op_app_key"] = game.opAppKey;
  AddLoginRecordParams(userInfo_, params);
  return WriteCompactJson(params);
}

bool XinYou173ChannelState::Login() {
  const std::string url = config->bintangUrl;
  EndWebEngines(exeDir());
  WriteLog(L"[Xinyou173 channel] login url: %s", Utf8ToWide(url).c_str());
  ReportLogin("81003", "open login window", "open success");
  // OpenLogin returns only after the page has finished, so the flags tested below already hold the
  // callback's outcome; an empty close callback is passed.
  webLogin().OpenLogin(
      url,
      [this](const int& code, const std::string& data, const QLKITDLL::tagPFUserInfo& /*record*/) {
        return OnWebLoginResult(code, data);
      },
      WebCloseCallback());
  // Neither flag set means the callback never accepted or refused, so Login returns false with
  // only this log line.
  if (!loggedIn_ && !loginFailed_) WriteLog(L"%s", L"[Xinyou173 channel] the login page gave no answer.");
  return loggedIn_ && !loginFailed_;
}

// Example: code 200 with "uid=7&sid=3" sets user_id to "7" and rvnServerId to "3", sets loggedIn_
// and keeps the text as loginData. Any other code reads nothing, so it only succeeds if both
// values were already set.
bool XinYou173ChannelState::OnWebLoginResult(const int& code, const std::string& data) {
  WriteLog(L"[Xinyou hall] from web login: %s", Utf8ToWide(MaskFormSecrets(data)).c_str());
  ReportLogin("80301", "from web login", "");
  if (code == kPageLoggedIn) {
    const XinYou173LoginValues values = ReadXinYou173LoginText(data);
    if (values.userId) userInfo_.user_id = *values.userId;
    if (values.serverId) config->rvnServerId = *values.serverId;
  }
  if (!userInfo_.user_id.empty() && !config->rvnServerId.empty()) {
    loggedIn_ = true;
    config->loginData.Set(data);
    return true;
  }
  // The code goes along so that RefuseLogin can tell a closed page from a failed login.
  RefuseLogin(code);
  return false;
}

// Every refusal sets loginFailed_ and kExitWebLoginRefused. A code other than 200 is a closed page
// and is only reported, while 200 without both values also shows a modal restart notice over the
// main window.
void XinYou173ChannelState::RefuseLogin(int code) {
  loginFailed_ = true;
  host().SetExitCode(kExitWebLoginRefused);
  if (code != kPageLoggedIn) {
    ReportLogin("80302", "from web close", "");
    return;
  }
  host().ShowModalMsgBox(LanguageText(L"Notice"), RestartNoticeText(L"login game failed ..."), LanguageText(L"OK"), L"",
                         host().GetMainWnd(), L"XML_MSGBOX", MsgBoxCallback(), 0, false);
  ReportLogin("80302", "web login failed", "");
}

void XinYou173ChannelState::ReportLogin(const char* eventId, const char* label, const char* result) const {
  // Every login event goes out with the value 0, the given result and kReportLogType.
  host().reports().Report(eventId, label, 0, result, kReportLogType, "");
}

}  // namespace GAMELAUNCHER

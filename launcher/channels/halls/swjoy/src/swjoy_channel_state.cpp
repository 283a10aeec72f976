/*
 * Channel state for this hall. HandleArgs reads the command line, then Login opens the modal web
 * login, and OnWebLoginResult records the outcome. The returned code is then exchanged over HTTP
 * for the account and message that BuildGameParams passes to the game. loggedIn_ decides whether
 * the program starts and payments open. refused_ marks a closed login window or a failed exchange,
 * either of which sets the exit code and tells the hall the launcher is exiting.
 */
#include "channels/halls/swjoy/swjoy_channel_state.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#include "core/base/config/ins_pack_file_param.h"
#include "channels/shared/web_login/login_failed_box.h"
#include "channels/halls/swjoy/swjoy_code_exchange.h"
#include "channels/halls/swjoy/swjoy_redirect.h"
#include "channels/halls/swjoy/swjoy_web_login.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kReportLogType[] = "pc_clientreport";

// The "url" of the parameters when it is a non-empty string.
std::string UrlOfParams(const std::string& paramsJson) {
  Json::Value params;
  std::string url;
  // Bad JSON, or a missing or non-string "url", gives an empty string, which both callers treat as
  // nothing to open.
  if (!ParseJsonObject(paramsJson, params)) return "";
  CopyJsonString(params, "url", url);
  return url;
}

long long SecondsSinceLogin(const std::string& loginTime) {
  // strtoll yields 0 for a non-numeric time, so the result is then the current epoch seconds. With
  // now 1000 and "940", it is 60.
  return static_cast<long long>(std::time(nullptr)) - std::strtoll(loginTime.c_str(), nullptr, 10);
}

}  // namespace

GameHallSwjoyChannelState::GameHallSwjoyChannelState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)), commandLine_(GetCommandLineW()) {}

void GameHallSwjoyChannelState::OnAction() {
  // Hardware info is reported and the program started only after a successful web login; otherwise
  // a retry message asks the launcher window to try again later.
  if (loggedIn_) {
    WriteLog(L"%s", L"[2144game hall] on action succ. ");
    host().ReportHardwareInfo();
    host().StartProgram();
    return;
  }
  WriteLog(L"%s", L"[2144game hall] on action failed then try later. ");
  PostToLauncherWnd(kRetryMessage, 0);
}

void GameHallSwjoyChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void GameHallSwjoyChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

void GameHallSwjoyChannelState::OnVerifySuccess() {
  CommonChannelState::OnVerifySuccess();
  webLogin().SendText(args_.token);
}

void GameHallSwjoyChannelState::OnExitApp() {
  if (loggedIn_) webLogin().NotifyExit();
}

void GameHallSwjoyChannelState::OpenUrl(std::string paramsJson, int openMode) {
  // Mode 1 opens the parameters' "url" in this channel's web window; other modes take the common
  // path.
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  const std::string url = UrlOfParams(paramsJson);
  if (!url.empty()) webLogin().OpenWebWnd(url);
}

void GameHallSwjoyChannelState::Pay(const std::string& paramsJson) {
  // Payment requests before login are dropped.
  if (!loggedIn_) return;
  const std::string url = UrlOfParams(paramsJson);
  if (!url.empty()) webLogin().OpenPayWnd(url);
}

bool GameHallSwjoyChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const SwjoyHallArgsResult parsed = ParseSwjoyHallArgs(commandLine_);
  MaskInLog(parsed.args.token);
  WriteLog(L"[2144game lobby channel] handle args:%s ", MaskedSwjoyCommandLine(commandLine_).c_str());
  // A command line that splits into no entries fails with 103 before any login is tried.
  if (parsed.count <= 0) {
    WriteLog(L"[2144game lobby channel] args(%d) ", parsed.count);
    *errorCode = 103;
    return false;
  }
  fileParam_ = ReadInsPackFileParam(exeDir());
  args_ = parsed.args;
  if (!Login()) {
    // hallArgs (more than one entry) chooses the log line: a failed hall connection when the hall
    // passed arguments, invalid arguments otherwise.
    if (parsed.hallArgs) WriteLog(L"%s", L"[2144game lobby channel] connect game lobby failed.");
    Uninit();
    if (!parsed.hallArgs) WriteLog(L"%s", L"[2144game lobby channel] valid cmd args failed.");
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool GameHallSwjoyChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

std::string GameHallSwjoyChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  AddLoginRecordParams(userInfo_, params);
  params["sw_msg"] = swMsg_;
  params["sw_account"] = swAccount_;
  params["exe_extra_parame"] = game.exeExtraParam;
  return WriteCompactJson(params);
}

bool GameHallSwjoyChannelState::OnWebLoginResult(const int& ret, const std::string& /*action*/,
                                                 const QLKITDLL::tagPFUserInfo& info) {
  WriteLog(L"[2144game hall] from web login(%d) ", ret);
  host().reports().Report("80301", "from web login", 0, "", kReportLogType, "");
  // Result 1 means the login frame's close button was used. It marks the login refused, sets the
  // exit code and tells the hall. Any result other than 0 or 1 fails without marking a refusal.
  if (ret == 1) {
    refused_ = true;
    host().SetExitCode(kExitWebLoginRefused);
    webLogin().NotifyExit();
    host().reports().Report("80302", "from web close", 0, "", kReportLogType, "");
    return false;
  }
  if (ret != 0) return false;
  userInfo_ = info;
  // user_id holds the redirect code here; an empty one fails and leaves loggedIn_ false.
  if (userInfo_.user_id.empty()) return false;
  WriteLog(L"[2144game hall] from web login timeout(%lld) ", SecondsSinceLogin(userInfo_.login_time));
  loggedIn_ = true;
  return true;
}

bool GameHallSwjoyChannelState::Login() {
  webLogin().SetHallWnd(args_.winId);
  // OpenLoginWnd is modal, and the callback has run before it returns, so userInfo_ and refused_
  // are already set when the next line checks them.
  webLogin().OpenLoginWnd(LoginPageUrl(),
                          [this](const int& ret, const std::string& action, const QLKITDLL::tagPFUserInfo& info) {
                            return OnWebLoginResult(ret, action, info);
                          });
  // The code is exchanged only when the login was not refused. A failed exchange follows the same
  // refusal path as a closed window and also shows the failure box.
  if (!refused_ && !userInfo_.user_id.empty() && !ExchangeCode(userInfo_.user_id)) {
    refused_ = true;
    host().SetExitCode(kExitWebLoginRefused);
    webLogin().NotifyExit();
    host().reports().Report("80302", "from web close", 0, "", kReportLogType, "");
    WriteLog(L"%s", L"[sw game hall] from web login err function name AdvanceLogin");
    ShowLoginFailedBox(host());
  }
  // True unless refused.
  return !refused_;
}

bool GameHallSwjoyChannelState::ExchangeCode(const std::string& code) {
  if (!config) return false;
  // swMsg_ is kept even when the exchange fails; the account is taken only on success.
  const SwjoyLoginData login = ExchangeSwjoyCode(SwjoyExchangeUrl(*config, code), kSwjoyExchangeTimeoutSeconds);
  swMsg_ = login.swMsg;
  if (login.ok) swAccount_ = login.swAccount;
  return login.ok;
}

std::wstring GameHallSwjoyChannelState::LoginPageUrl() const {
  const std::string page = wndConfig ? wndConfig->login_page_url : "";
  return Utf8ToWide(page + "?redirectUri=" + UrlEncode(SwjoyRedirectAddress()) + "&swTag=" + UrlEncode(kSwjoyGameTag));
}

GameHallSwjoyWebLogin& GameHallSwjoyChannelState::webLogin() const {
  // An injected web login takes precedence; otherwise the process-wide one is used.
  return webLogin_ ? *webLogin_ : GameHallSwjoyWebLogin::GetInstance();
}

}  // namespace GAMELAUNCHER

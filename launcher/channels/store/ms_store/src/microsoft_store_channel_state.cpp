/*
 * Runs the Microsoft Store channel from start-up to the game's end. HandleArgs accepts exactly one
 * command-line element and calls OpenStorePage, which either hands the player to the desktop
 * client or opens the store page through the bridge. The page's handlers fill userMsg_, loggedIn_
 * and cookie_; OnAction starts the game only after loggedIn_ is set, and BuildGameParams sends the
 * record's user_id and the cookie. Payment errors come in through Pay as JSON and reach
 * OnPayError, which uses ProcessPrivilegeCount to decide for code "2".
 */
#include "channels/store/ms_store/microsoft_store_channel_state.h"

#include <functional>
#include <utility>
#include <vector>

#include "channels/store/ms_store/check_veltrove_show_wnd.h"
#include "channels/store/ms_store/desktop_client.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/shell/process_launch.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kNoArguments = 103;
constexpr int kStartFailed = 102;
constexpr int kArgumentsGiven = 104;

}  // namespace

// Uses the usual two calls to GetTokenInformation: the first, with no buffer, must fail with
// ERROR_INSUFFICIENT_BUFFER to give the size; any other outcome leaves the result empty.
std::optional<unsigned> ProcessPrivilegeCount() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
  std::optional<unsigned> count;
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size) &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    std::vector<unsigned char> buffer(size);
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
      count = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data())->PrivilegeCount;
      WriteLog(L"Windows User Privileg list count: %d", static_cast<int>(*count));
    }
  }
  // The token handle is closed on every path once it was opened.
  CloseHandle(token);
  return count;
}

MicrosoftStoreChannelState::MicrosoftStoreChannelState(CommonChannelParts parts)
    : CommonChannelState(std::move(parts)) {}

void MicrosoftStoreChannelState::OnAction() {
  // loggedIn_ is set only by the page's code 0, so before it the launcher window's action does
  // nothing.
  if (!loggedIn_) {
    WriteLog(L"%s", L"[microsoft store game lobby channel] on action: no login yet.");
    return;
  }
  WriteLog(L"%s", L"[microsoft store game lobby channel] on action: start program.");
  host().ReportHardwareInfo();
  host().StartProgram();
}

void MicrosoftStoreChannelState::OnRevGameClosed() { host().ExitApp(true, true); }

void MicrosoftStoreChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

// Empty on purpose, so the base's handling of the game's addresses never runs in this channel.
void MicrosoftStoreChannelState::OpenUrl(std::string /*paramsJson*/, int /*openMode*/) {}

void MicrosoftStoreChannelState::Pay(const std::string& paramsJson) {
  Json::Value root;
  if (!ParseJsonObject(paramsJson, root)) return;
  std::string code;
  // Only cmd "payerror" with a "microsoftpaycode" member goes on; any other command, or a missing
  // code, is ignored.
  if (JsonTextOrEmpty(JsonMember(root, "cmd")) != "payerror" || !CopyJsonString(root, "microsoftpaycode", code)) return;
  // Any code other than "2" opens the window whatever the privileges.
  OnPayError(code == "2");
}

bool MicrosoftStoreChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  // The command line set by UseCommandLine replaces the process's, which lets HandleArgs run
  // without a real launch.
  const std::wstring commandLine = commandLine_ ? *commandLine_ : GetCommandLineW();
  const std::vector<std::wstring> args = SplitCommandLine(commandLine);
  WriteLog(L"[microsoft store game lobby channel] handle args:%s ", MaskCommandLineSecrets(commandLine).c_str());
  if (args.empty()) {
    WriteLog(L"[microsoft store game lobby channel] args(%d) ", 0);
    *errorCode = kNoArguments;
    return false;
  }
  // Exactly one element passes: none gives kNoArguments, two or more give kArgumentsGiven, both
  // before any window opens.
  if (args.size() > 1) {
    *errorCode = kArgumentsGiven;
    return false;
  }
  // False from OpenStorePage also covers the player taking the desktop client; the exit code
  // OpenStorePage set then decides how the run ends.
  const bool opened = OpenStorePage();
  *errorCode = opened ? 0 : kStartFailed;
  return opened;
}

bool MicrosoftStoreChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.visible = false;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

bool MicrosoftStoreChannelState::OpenStorePage() {
  std::wstring client;
  // The client is launched only when the offer returned 1; when the launch fails, the page opens
  // as if no client were installed.
  if (CheckVeltroveShowWnd::ShowIfClientInstalled(client) == 1 &&
      LaunchDetached(client, DesktopClientArgs(config->gameId))) {
    // The player goes on in the client: the start-up ends without the failure box.
    host().SetExitCode(kExitWebLoginRefused);
    return false;
  }
  const std::string url = config->bintangUrl + "?game_id=" + config->gameId + "&op_id=" + config->opId +
                          "&lang=" + host().GetWebLocale();
  using std::placeholders::_1;
  using std::placeholders::_2;
  using std::placeholders::_3;
  // The handlers are bound to this object, so it must outlive the login window; the result is
  // always true, as OpenLoginWnd never reports failure.
  return bridge().OpenLoginWnd(url, std::bind(&MicrosoftStoreChannelState::OnWebLoginResult, this, _1, _2, _3),
                               std::bind(&MicrosoftStoreChannelState::OnWebCookie, this, _1, _2));
}

bool MicrosoftStoreChannelState::OnWebLoginResult(const int& code, const std::string& /*text*/,
                                                  const QLKITDLL::tag_userMsg& record) {
  switch (code) {
    case 0:
      userMsg_ = record;
      loggedIn_ = true;
      break;
    // A closed page records kExitWebLoginRefused and reports "80302"; loggedIn_ stays false, so no
    // action can start the game.
    case 1:
      host().SetExitCode(kExitWebLoginRefused);
      host().reports().Report("80302", "from web close", 0, "");
      break;
    // Code 2 alone creates the launcher window; the record of code 0 must already have arrived for
    // its action to start the game.
    case 2:
      host().CreateMainWnd();
      break;
    default:
      break;
  }
  return false;
}

// Only the value is kept and a later cookie replaces an earlier one.
bool MicrosoftStoreChannelState::OnWebCookie(const std::string& /*name*/, const std::string& value) {
  cookie_ = value;
  return true;
}

void MicrosoftStoreChannelState::OnPayError(bool codeIs2) {
  // An unreadable token counts as 0 privileges, so code "2" then shows nothing; with
  // kStandardUserPrivileges 5 a count of 5 returns here and 6 opens the window.
  if (codeIs2 && ProcessPrivilegeCount().value_or(0) <= kStandardUserPrivileges) return;
  CheckVeltroveShowWnd::ShowPayBlocked(DesktopClientArgs(config->gameId));
}

std::string MicrosoftStoreChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = CommonGameParams(game, GameParamExtras());
  // Before code 0 the record is default-constructed, so user_id and cookie carry whatever those
  // defaults hold.
  params["user_id"] = userMsg_.user_id;
  params["cookie"] = cookie_;
  params["exe_extra_parame"] = game.exeExtraParam;
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

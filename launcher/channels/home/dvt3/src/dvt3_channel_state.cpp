/*
 * Drives the DvT3 login at start-up. HandleArgs rewrites protocol arguments, then either opens the
 * login window with the installer mark, or first exchanges the one-time code at the Bintang
 * service and opens the plain window with the resulting cookie. A refused exchange falls back to
 * the marked window instead of ending. loginFailed_ is shared by the exchange, the window's
 * callbacks and FinishLogin, and each path sets it before the window opens.
 */
#include "channels/home/dvt3/dvt3_channel_state.h"

#include <map>
#include <utility>
#include <vector>

#include "channels/shared/web_hall/bintang_exchange.h"
#include "channels/shared/web_hall/web_hall_args.h"
#include "channels/home/dvt3/dvt3_args.h"
#include "core/app/app/exit_codes.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/context/channel_host.h"
#include "core/base/config/ins_pack_file_param.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kNoCommandLine = 103;
constexpr int kLoginFailed = 104;
// The window's answer code that counts as a close without a login.
constexpr int kLoginClosed = 1;

}  // namespace

GameHallDvT3ChannelState::GameHallDvT3ChannelState(CommonChannelParts parts) : WebHallStateOver(std::move(parts)) {}

void GameHallDvT3ChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token"); }

bool GameHallDvT3ChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const std::vector<std::wstring> arguments = WithProtocolArguments(CommandLineArguments(CommandLine()));
  WriteLog(L"[Dravongame lobby channel] handle args:%s ", MaskedArguments(arguments).c_str());
  if (arguments.empty()) {
    WriteLog(L"[Dravongame lobby channel] args(%d) ", 0);
    *errorCode = kNoCommandLine;
    return false;
  }
  fileParam_ = ReadInsPackFileParam(exeDir());
  bool loggedIn = false;
  // Only the program path: there is no code to exchange, so the marked window opens directly.
  if (arguments.size() == 1) {
    loggedIn = ConnectGameLobby();
  } else {
    const std::map<std::wstring, std::wstring> pairs = ArgumentPairs(arguments);
    const auto flag = pairs.find(kFlagKey);
    // A missing flag sends an empty code to the exchange.
    if (BintangConnect(WideToAnsi(flag == pairs.end() ? L"" : flag->second))) {
      loggedIn = ConnectGameLobbyWithCookie();
    } else {
      loginFailed_ = false;
      loggedIn = ConnectGameLobby();
    }
  }
  if (loggedIn) {
    *errorCode = 0;
    return true;
  }
  // Any path that ended without a login calls Uninit before reporting 104.
  Uninit();
  WriteLog(L"%s", arguments.size() == 1 ? L"[Dravongame lobby channel] valid cmd args failed."
                                        : L"[Dravongame lobby channel] connect game lobby failed.");
  *errorCode = kLoginFailed;
  return false;
}

std::string GameHallDvT3ChannelState::BuildGameParams() {
  if (!config) return "";
  return WriteCompactJson(WebHallGameParams());
}

bool GameHallDvT3ChannelState::BintangConnect(const std::string& code) {
  // Starts as failed: only an auth reply clears it, and an account member that is present but
  // empty sets it back, even after auth.
  loginFailed_ = true;
  std::string response;
  // A non-OK HTTP status fails without touching the cookie.
  if (FetchBintangReply(config->bintangUrl, code, response) != kHttpOk) return false;
  const std::optional<BintangReply> reply = ParseBintangReply(response);
  if (reply) {
    // Cookie parts are appended even when the reply does not log the player in.
    cookie_ += BintangCookie(*reply, BintangCookieForm::DvT3);
    if (reply->auth) {
      loggedIn_ = true;
      loginFailed_ = false;
    }
    if (reply->account && reply->account->empty()) {
      loggedIn_ = false;
      loginFailed_ = true;
    }
  }
  return !loginFailed_;
}

bool GameHallDvT3ChannelState::ConnectGameLobby() {
  EndWebEngines(exeDir());
  const std::string url = wndConfig->login_page_url + "?fileparam=" + UrlEncode(WideToUtf8(fileParam_));
  Sleep(500);
  loginFailed_ = true;
  // Set before the window opens, so a run that ends from inside the window ends with this code.
  host().SetExitCode(kExitWebLoginRefused);
  Report("81003", "open login window", "open success");
  return OpenLogin(url);
}

bool GameHallDvT3ChannelState::ConnectGameLobbyWithCookie() {
  EndWebEngines(exeDir());
  Sleep(500);
  // The cookie gathered by BintangConnect is in place before the window opens.
  webLogin().SetCookie(cookie_);
  Sleep(500);
  return OpenLogin(wndConfig->login_page_url);
}

bool GameHallDvT3ChannelState::OpenLogin(const std::string& url) {
  webLogin().OpenLogin(
      url,
      [this](const int& code, const std::string& /*text*/, const QLKITDLL::tagPFUserInfo& info) {
        // Any answer clears the failure; only a close answer sets it again.
        loginFailed_ = false;
        // Also after a login: a run that ends before the game reports its end ends with 159.
        host().SetExitCode(kExitWebLoginRefused);
        if (TakeLoginResult(code, info)) return true;
        if (code == kLoginClosed) {
          loginFailed_ = true;
          RefuseClosedLogin();
        }
        return false;
      },
      [this](std::string /*first*/, std::string cookie) {
        cookie_ = std::move(cookie);
        return true;
      });
  // OpenLogin returns only after the window has closed, so loginFailed_ here is what the callbacks
  // left.
  return FinishLogin(loginFailed_);
}

}  // namespace GAMELAUNCHER

/*
 * Runs the Dravon web hall channel's start-up. HandleArgs exchanges a "/flag" code for a cookie
 * and CPS text through BintangConnect, then ConnectGameLobby puts any cookie into the browser and
 * opens the page built by LoginUrl, blocking until the page finishes. LoginUrl parses and saves
 * fresh CPS text, or reads the saved values when there is none, and sets the config's channel id
 * from them for BuildGameParams.
 */
#include "channels/home/dravon_web/dravon_web_channel_state.h"

#include <utility>

#include "channels/shared/web_hall/bintang_exchange.h"
#include "channels/home/dravon_web/cps_data.h"
#include "channels/shared/web_hall/web_hall_args.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Handed back through errorCode when the page ends without a login.
constexpr int kConnectLobbyFailed = 102;

// "ver" of [General] in gamecfg beside the executable; "" when absent.
std::string GameCfgVersion(const std::wstring& exeDir) {
  wchar_t ver[128] = {};
  GetPrivateProfileStringW(L"General", L"ver", L"", ver, 128, (exeDir + L"gamecfg").c_str());
  return WideToUtf8(ver);
}

}  // namespace

GameHallDravonChannelState::GameHallDravonChannelState(CommonChannelParts parts)
    : WebHallStateOver(std::move(parts)) {}

void GameHallDravonChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

bool GameHallDravonChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  const std::vector<std::wstring> arguments = CommandLineArguments(CommandLine());
  if (arguments.size() > 1) {
    WriteLog(L"[Dravongame lobby channel] handle args:%s ", MaskedArguments(arguments).c_str());
  }
  const std::map<std::wstring, std::wstring> pairs = ArgumentPairs(arguments);
  std::string cpsText;
  const auto flag = pairs.find(kFlagKey);
  // A failed exchange is only logged, and start-up still goes on to the login page.
  if (flag != pairs.end() && !BintangConnect(WideToAnsi(flag->second), cpsText)) {
    WriteLog(L"%s", L"[Dravongame channel] free login status may be Invalid!");
  }
  if (ConnectGameLobby(cpsText)) {
    *errorCode = 0;
    return true;
  }
  WriteLog(L"%s", L"[Dravongame channel] connect game lobby failed.");
  Uninit();
  *errorCode = kConnectLobbyFailed;
  return false;
}

std::string GameHallDravonChannelState::BuildGameParams() {
  // Without a game configuration the parameters are an empty string.
  if (!config) return "";
  Json::Value params = WebHallGameParams();
  params["channel_id"] = config->channelId.Get();
  params["rvn_pay_url"] = config->rvnPayUrl;
  params["rvn_server_id"] = config->rvnServerId;
  return WriteCompactJson(params);
}

bool GameHallDravonChannelState::BintangConnect(const std::string& code, std::string& cpsText) {
  std::string response;
  // A failed transfer skips parsing, so cpsText and cookie_ stay as they were.
  const bool transferred = FetchBintangReply(config->bintangUrl, code, response) == kHttpOk;
  const std::optional<BintangReply> reply = transferred ? ParseBintangReply(response) : std::nullopt;
  // The auth value is registered for masking before anything from the reply can be logged.
  if (reply && reply->auth) MaskInLog(*reply->auth);
  if (reply && reply->originAdExt) cpsText = *reply->originAdExt;
  // Only a non-empty account makes a cookie, while the CPS text above is taken even without one.
  if (reply && reply->account && !reply->account->empty()) {
    cookie_ = BintangCookie(*reply, BintangCookieForm::Dravon);
    return true;
  }
  // The response is logged masked on every failure, and is empty after a failed transfer.
  WriteLog(L"[Dravongame channel] BintangConnect Error: %s", Utf8ToWide(MaskBintangReply(response)).c_str());
  return false;
}

bool GameHallDravonChannelState::ConnectGameLobby(const std::string& cpsText) {
  EndWebEngines(exeDir());
  if (!cookie_.empty()) {
    // The cookie is set between two half-second pauses; without a cookie nothing waits.
    Sleep(500);
    webLogin().SetCookie(cookie_);
    Sleep(500);
  }
  const std::string url = LoginUrl(cpsText);
  WriteLog(L"[Dravongame channel] login url: %s", Utf8ToWide(url).c_str());
  Report("81003", "open login window", "open success");
  webLogin().OpenLogin(
      url,
      [this](const int& code, const std::string& /*text*/, const QLKITDLL::tagPFUserInfo& info) {
        // A result that TakeLoginResult takes, or any code other than kLoginClosed, answers
        // whether the code is kLoginSucceeded. Only a close it did not take marks loginClosed_ and
        // refuses the login, which FinishLogin then sees.
        if (TakeLoginResult(code, info) || code != kLoginClosed) return code == kLoginSucceeded;
        loginClosed_ = true;
        RefuseClosedLogin();
        return false;
      },
      [this](std::string /*first*/, std::string cookie) {
        // The close callback keeps the page's cookie and ignores its first argument.
        cookie_ = std::move(cookie);
        WriteLog(L"[Dravongame hall] from web login cookie length: (%d) ", static_cast<int>(cookie_.size()));
        return true;
      });
  return FinishLogin(loginClosed_);
}

std::string GameHallDravonChannelState::LoginUrl(const std::string& cpsText) {
  // Example: page "p", opId "a" and gameId "b" give "p?opid=a&gameId=b". The CPS keys follow only
  // when there is a channel id, and "&ver=" always ends the URL, empty when gamecfg has no
  // version.
  std::string url = wndConfig->login_page_url + "?opid=" + UrlEncode(config->opId) +
                    "&gameId=" + UrlEncode(config->gameId);
  CpsData cps;
  if (!cpsText.empty()) {
    WriteLog(L"[Dravongame channel] cps channel param: %s ", Utf8ToWide(cpsText).c_str());
    // Text that fails to parse leaves cps empty, so no CPS keys are added and the file keeps its
    // old values.
    if (ParseCpsText(cpsText, cps)) {
      SaveCpsData(exeDir(), cps);
      WriteLog(L"[Dravongame channel] get network data of cps channel_id : %s", Utf8ToWide(cps.channelId).c_str());
    }
  } else {
    cps = ReadCpsData(exeDir());
  }
  // The channel id is set even when empty, so BuildGameParams sends the one the URL was built
  // with.
  config->channelId.Set(cps.channelId);
  const std::string ver = GameCfgVersion(exeDir());
  if (!cps.channelId.empty()) {
    url += "&channel_id=" + UrlEncode(cps.channelId) + "&server_id=" + UrlEncode(config->rvnServerId) +
           "&q=" + UrlEncode(cps.q) + "&origin_ad_ext=" + UrlEncode(cps.originAdExt);
  }
  return url + "&ver=" + UrlEncode(ver);
}

}  // namespace GAMELAUNCHER

/*
 * Implements the 2144 hall's login. TakeArgs keeps the source, server id and fcext arguments.
 * LogIn adds the hall's window id, token and the installation's file parameter, builds the login
 * address and opens the login window. OnWebLoginResult, the window's callback, records the
 * player's record or a closed window. BuildGameParams adds that record to the common game
 * parameters.
 */
#include "channels/halls/hall2144/game_hall_2144_channel_state.h"

#include <ctime>
#include <utility>

#include "core/base/config/ins_pack_file_param.h"
#include "core/app/browser/web_engine_processes.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "core/base/params/game_params.h"
#include "report/events/client_event_record.h"
#include "support/log/launcher_log.h"
#include "support/text/number_parse.h"

namespace GAMELAUNCHER {
namespace {

// Seconds from the page's login time to now; 0 when the time is no number.
long long SecondsSinceLogin(const std::string& loginTime) {
  std::int64_t at = 0;
  // For example, a login_time of "abc" gives 0, and one 90 seconds before now gives 90.
  if (!ParseInt64(loginTime.c_str(), &at)) return 0;
  return static_cast<long long>(std::time(nullptr)) - at;
}

}  // namespace

GameHall2144ChannelState::GameHall2144ChannelState(CommonChannelParts parts)
    : Hall2144FamilyState(std::move(parts)), webLogin_(&GameHall2144WebLogin::GetInstance()) {}

GameHall2144ChannelState::~GameHall2144ChannelState() { EndWebEngines(exeDir()); }

bool GameHall2144ChannelState::TakeArgs(const Hall2144Args& args) {
  loginValues_.source = args.ValueOf(L"--source");
  loginValues_.serverId = args.ValueOf(L"--serverid");
  loginValues_.fcExt = args.ValueOf(L"--fcext");
  // The arguments are never rejected here.
  return true;
}

bool GameHall2144ChannelState::LogIn() {
  loginValues_.winId = winId();
  loginValues_.token = token();
  // An empty server id is sent as "0".
  if (loginValues_.serverId.empty()) loginValues_.serverId = L"0";
  loginValues_.fileParam = ReadInsPackFileParam(exeDir());
  const std::string url = Hall2144LoginUrl(wndConfig->login_page_url, loginValues_);
  // OpenLogin returns only after the window has closed, so both flags are final when read below.
  webLogin_->OpenLogin(url, [this](const int& code, const std::string& /*message*/,
                                   const QLKITDLL::tagPFUserInfo& info) { return OnWebLoginResult(code, info); });
  // A window the player closed ends the start-up, whatever record it also delivered.
  return userLoggedIn_ && !loginClosed_;
}

bool GameHall2144ChannelState::OnWebLoginResult(const int& code, const QLKITDLL::tagPFUserInfo& info) {
  WriteLog(L"[2144game hall] from web login(%d) ", code);
  host().reports().Report("80301", "from web login", 0, "", kDefaultLogType, "");
  // Code 1 is the closed window: it sets the exit code, notifies the hall's window, reports, and
  // fails the login.
  if (code == 1) {
    loginClosed_ = true;
    host().SetExitCode(kExitWebLoginRefused);
    webLogin_->hall().NotifyExit();
    host().reports().Report("80302", "from web close", 0, "", kDefaultLogType, "");
    return false;
  }
  // Any other non-zero code fails quietly, with no exit code or notice.
  if (code != 0) return false;
  userInfo_ = info;
  // A record without a user id fails the login, though userInfo_ still holds it.
  if (userInfo_.user_id.empty()) return false;
  // The age is only logged; an unparsable login_time logs 0.
  WriteLog(L"[2144game hall] from web login timeout(%lld) ", SecondsSinceLogin(userInfo_.login_time));
  userLoggedIn_ = true;
  return true;
}

std::string GameHall2144ChannelState::BuildGameParams() {
  if (!config) return "";
  Json::Value params = CommonGameParams(*config, GameParamExtras());
  // The keys come from userInfo_, the last record the page delivered.
  AddLoginRecordParams(userInfo_, params);
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

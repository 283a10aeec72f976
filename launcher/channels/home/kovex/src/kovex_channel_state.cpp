#include "channels/home/kovex/kovex_channel_state.h"

#include <ctime>
#include <utility>

#include "channels/home/kovex/kovex_pay_url.h"
#include "channels/home/kovex/kovex_settings.h"
#include "channels/page_login/page_commands.h"
#include "channels/page_login/page_game_params.h"
#include "channels/page_login/page_login_switches.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/json/json_text.h"
#include "report/ads/ads_report.h"
#include "support/files/native_path.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr uint16_t kLaunchTimeoutStatus = 23;

const char* const kJsCommandNames[] = {
    "onLogin",        "onPhoneLogin",         "onGetMobileCode",       "onSmallLogin",          "onScanCodeLogin",
    "onVerifyToken",  "onRegister",           "onCheckUserIsRealName", "onRealNameVerification", "onQRCodeRequest",
    "onGetResources", "onSet",                "onIntoGameStatus",      "onIntoGame",            "onLogout",
    "onClose",        "onMinimize",           "onOpenNewWeb",          "onGetAutoLoginStatus",  "onSetAutoLoginStatus",
    "onH5RequestData"};

}  // namespace

KovexChannelState::KovexChannelState(CommonChannelParts parts, AdsReport* ads)
    : CommonChannelState(std::move(parts)), ads_(ads ? *ads : AdsReport::GetInstance()) {
  int id = 0;
  for (const char* name : kJsCommandNames) jsCommands_.emplace(name, id++);
}

KovexChannelState::~KovexChannelState() { StopCalls(); }

void KovexChannelState::StopCalls() {
  stopping_ = true;
  workers_.JoinAll();
}

bool KovexChannelState::StartWorker(std::function<void()> body) {
  if (stopping_) return false;
  workers_.Start(std::move(body));
  return true;
}

const WebLoginBridge& KovexChannelState::Bridge() const {
  return bridge_ ? *bridge_ : WebLoginBridge::GetInstance();
}

KovexUserCache KovexChannelState::Cache() const {
  return KovexUserCache(NativePathOf(exeDir() + L"cache/") + "/", config ? config->deviceId : "");
}

std::wstring KovexChannelState::HardConfigPath() const { return host().GetWorkDir() + L"hardConfig.ini"; }

bool KovexChannelState::ShowStartProgress() { return !wndConfig || wndConfig->wnd_visible != 0; }

void KovexChannelState::OnAction() {
  if (loggedIn_) {
    WriteLog(L"%s", L"[kovex hall] on action succ. ");
    host().StartProgram();
    return;
  }
  WriteLog(L"%s", L"[kovex hall] on action failed then try later. ");
  UseLauncherWnd([](LauncherWndBase& window) {
    if (IsWindow(window.GetHWND())) PostMessageW(window.GetHWND(), kRetryMessage, 0, 0);
  });
}

void KovexChannelState::SetStatus(uint16_t index) {
  if (index == kLaunchTimeoutStatus) return;
  CommonChannelState::SetStatus(index);
}

bool KovexChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                  GameMessageSink* sink) {
  if (loginTimestamp_.size() >= 10) {
    const int64_t age = static_cast<int64_t>(std::time(nullptr)) - LoginSeconds(loginTimestamp_);
    if (age < kKovexFreshLoginSeconds) {
      return CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink);
    }
    WriteLog(L"[kovex hall] login token timeout: %s", Utf8ToWide(loginTimestamp_).c_str());
  }
  AccountLogin(credentials_, KovexLoginType::kAutomatic,
               [this, bridge, gameConfig, sink](const KovexLoginReply& reply) {
                 if (reply.outcome != KovexLoginReply::Outcome::kAccepted) {
                   WriteLog(L"%s", L"[kovex hall] login again failed, the game does not start.");
                   OnRevKickedOut();
                   return;
                 }
                 CommonChannelState::StartGame(bridge, gameConfig, sink);
               });
  return true;
}

void KovexChannelState::OnRevGameClosed() {
  if (RestartLoginSetting(host().GetWorkDir()) == "no") {
    host().ExitApp(true, true);
    return;
  }
  host().RestartApp(L"");
}

void KovexChannelState::OnRevKickedOut() { ShowRestartNoticeThenExit(L"invalid user token", true); }

void KovexChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  OpenGameWebWnd(Bridge(), paramsJson);
}

void KovexChannelState::Pay(const std::string& paramsJson) {
  if (!config) return;
  const std::string url =
      KovexPayUrl(*config, {config->userId.Get(), config->brandSdkToken.Get(), loginTimestamp_}, paramsJson);
  Bridge().OpenPayWnd(Utf8ToWide(url), 1024, 768);
}

bool KovexChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  host().ReportHardwareInfo();
  ads_.Init(config->sdkFolderName, config->opId, config->gameId, config->deviceId);
  loginPage_ = Bridge().OpenLoginPage([this](const std::string& command, const std::string& data, PageReply reply) {
    return OnJsCommand(command, data, std::move(reply));
  });
  if (!loginPage_) {
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool KovexChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

std::string KovexChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = PageChannelGameParams(game);
  Json::Value login(Json::objectValue);
  login["userId"] = UrlDecode(game.userId.Get());
  login["accessToken"] = game.brandSdkToken.Get();
  login["timestamp"] = loginTimestamp_;
  std::string loginText = WriteCompactJson(login);
  if (!loginText.empty() && loginText.back() == '\n') loginText.pop_back();
  params["dravo_sdk_loginRSAJsonData"] = loginText;
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

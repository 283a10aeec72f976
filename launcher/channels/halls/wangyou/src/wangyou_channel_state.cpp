#include "channels/halls/wangyou/wangyou_channel_state.h"

#include <ctime>
#include <utility>

#include "channels/halls/wangyou/wangyou_pay_url.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/page_login/page_commands.h"
#include "channels/page_login/page_game_params.h"
#include "channels/page_login/page_login_switches.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/language_text.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/app/windows/window_messages.h"
#include "core/base/config/status_index.h"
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

const char* const kJsCommandNames[] = {"onLogin",
                                       "onPhoneLogin",
                                       "onGetMobileCode",
                                       "onSmallLogin",
                                       "onScanCodeLogin",
                                       "onVerifyToken",
                                       "onRegister",
                                       "onCheckUserIsRealName",
                                       "onRealNameVerification",
                                       "onQRCodeRequest",
                                       "onGetResources",
                                       "onSet",
                                       "onIntoGameStatus",
                                       "onIntoGame",
                                       "onLogout",
                                       "onClose",
                                       "onMinimize",
                                       "onOpenNewWeb",
                                       "onGetAutoLoginStatus",
                                       "onSetAutoLoginStatus",
                                       "onCaptchaValidate",
                                       "onShowCaptcha",
                                       "onH5RequestData"};

}  // namespace

WangYouChannelState::WangYouChannelState(CommonChannelParts parts) : CommonChannelState(std::move(parts)) {
  int id = 0;
  for (const char* name : kJsCommandNames) jsCommands_.emplace(name, id++);
}

WangYouChannelState::~WangYouChannelState() { StopCalls(); }

void WangYouChannelState::StopCalls() {
  stopping_ = true;
  workers_.JoinAll();
}

bool WangYouChannelState::StartWorker(std::function<void()> body) {
  if (stopping_) return false;
  workers_.Start(std::move(body));
  return true;
}

const WebLoginBridge& WangYouChannelState::Bridge() const { return bridge_ ? *bridge_ : WebLoginBridge::GetInstance(); }

WangYouUserCache WangYouChannelState::Cache() const {
  return WangYouUserCache(NativePathOf(exeDir() + L"cache/") + "/", host().GetWorkDir() + L"hardConfig.ini",
                          config ? config->deviceId : "");
}

bool WangYouChannelState::ShowStartProgress() { return !wndConfig || wndConfig->wnd_visible != 0; }

void WangYouChannelState::OnAction() {
  if (enteredGame_) {
    WriteLog(L"%s", L"[wangyou hall] on action succ. ");
    host().StartProgram();
    return;
  }
  WriteLog(L"%s", L"[wangyou hall] on action failed then try later. ");
  UseLauncherWnd([](LauncherWndBase& window) {
    if (IsWindow(window.GetHWND())) PostMessageW(window.GetHWND(), kRetryMessage, 0, 0);
  });
}

void WangYouChannelState::SetStatus(uint16_t index) {
  if (index == kLaunchTimeoutStatus) return;
  CommonChannelState::SetStatus(index);
}

bool WangYouChannelState::StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                                    GameMessageSink* sink) {
  if (!firstStartDone_ && loginTs_.size() >= 10) {
    const int64_t age = static_cast<int64_t>(std::time(nullptr)) - LoginSeconds(loginTs_);
    if (age < kWangYouFreshLoginSeconds) {
      firstStartDone_ = true;
      return CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink);
    }
    WriteLog(L"[wangyou hall] login token timeout: %s", Utf8ToWide(loginTs_).c_str());
  }
  firstStartDone_ = true;
  const std::string sequence = std::to_string(WangYouSequenceValue(sequence_) + 1);
  VerifySession(sessionId_, sequence, sessionKey_,
                [this, bridge, gameConfig, sink](const std::string& text, PageReply) {
                  if (HandleLoginReply(WangYouLoginKind::kQuickLogin, text) != WangYouLoginReply::Outcome::kAccepted) {
                    WriteLog(L"%s", L"[wangyou hall] session verify failed, the game does not start.");
                    OnRevKickedOut();
                    return;
                  }
                  CommonChannelState::StartGame(bridge, gameConfig, sink);
                });
  return true;
}

void WangYouChannelState::OnRevGameClosed() {
  if (RestartLoginSetting(host().GetWorkDir()) == "no") {
    host().ExitApp(true, true);
    return;
  }
  host().RestartApp(L"");
}

void WangYouChannelState::OnRevKickedOut() {
  const std::wstring content =
      LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(L"invalid user token");
  MsgBoxCallback closed = [this](std::wstring, std::wstring, std::wstring&, int) {
    host().CloseGame(true);
    host().ExitApp(true, true);
    return 0;
  };
  host().ShowMsgBox(LanguageText(L"Notice"), content, LanguageText(L"OK"), L"", host().GetMainWnd(), L"XML_MSGBOX",
                    std::move(closed), 0);
}

void WangYouChannelState::OpenUrl(std::string paramsJson, int openMode) {
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  OpenGameWebWnd(Bridge(), paramsJson);
}

void WangYouChannelState::Pay(const std::string& paramsJson) {
  if (!config) return;
  ++paySequence_;
  const std::string url = WangYouPayUrl(*config, {sessionId_, sessionKey_, paySequence_}, paramsJson);
  Bridge().OpenPayWnd(Utf8ToWide(url), 1024, 768);
}

bool WangYouChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  host().ReportHardwareInfo();
  PostSdkRequest(kWangYouConfigPath, WangYouConfigParams(*config, std::time(nullptr)), PageReply(), false,
                 [this](const std::string& text, PageReply) { OnSdkConfigReply(text); });
  AdsReport::GetInstance().Init(config->sdkFolderName, config->opId, config->gameId, config->deviceId);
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

bool WangYouChannelState::LoadResource() {
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

std::string WangYouChannelState::BuildGameParams() {
  if (!config) return "";
  const GameConfig& game = *config;
  Json::Value params = PageChannelGameParams(game);
  Json::Value login(Json::objectValue);
  login["account"] = UrlDecode(uuid_);
  login["childrenAccount"] = UrlDecode(account_);
  login["loginTs"] = loginTs_;
  login["token"] = token_;
  std::string loginText = WriteCompactJson(login);
  if (!loginText.empty() && loginText.back() == '\n') loginText.pop_back();
  params["dravo_sdk_loginRSAJsonData"] = loginText;
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER

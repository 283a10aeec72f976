/*
 * Shared state for channels whose login is a web page. It opens the page with OnJsCommand as the
 * command handler, maps command names to ids, and runs background workers whose results reach the
 * UI only while not stopping. The page's onIntoGame sets enteredGame_, which OnAction needs before
 * it starts the program; without it OnAction posts a retry. Most methods assert that they run on
 * the UI thread.
 */
#include "channels/shared/page_login/page_login_channel_state.h"

#include <ctime>
#include <utility>

#include "channels/shared/page_login/page_commands.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/window_messages.h"
#include "report/ads/ads_report.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// SetStatus drops this status index instead of passing it on.
constexpr uint16_t kLaunchTimeoutStatus = 23;

// The commands every login page may send, in the order of their ids; a channel's own follow.
const char* const kPageCommandNames[] = {
    "onLogin",        "onPhoneLogin",         "onGetMobileCode",       "onSmallLogin",           "onScanCodeLogin",
    "onVerifyToken",  "onRegister",           "onCheckUserIsRealName", "onRealNameVerification", "onQRCodeRequest",
    "onGetResources", "onSet",                "onIntoGameStatus",      "onIntoGame",             "onLogout",
    "onClose",        "onMinimize",           "onOpenNewWeb",          "onGetAutoLoginStatus",   "onSetAutoLoginStatus",
    "onH5RequestData"};

}  // namespace

// A null ads report takes the process-wide AdsReport instance.
PageLoginChannelState::PageLoginChannelState(CommonChannelParts parts, AdsReport* ads, const wchar_t* logTag,
                                             std::initializer_list<const char*> ownCommandNames)
    : CommonChannelState(std::move(parts)), ads_(ads ? *ads : AdsReport::GetInstance()), logTag_(logTag) {
  // Shared names get ids 0 to 20 and the channel's names follow from 21; emplace keeps the first
  // id of a repeated name, though the repeat still uses up an id.
  int id = 0;
  for (const char* name : kPageCommandNames) jsCommands_.emplace(name, id++);
  for (const char* name : ownCommandNames) jsCommands_.emplace(name, id++);
}

PageLoginChannelState::~PageLoginChannelState() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  StopCalls();
}

void PageLoginChannelState::StopCalls() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // Setting the flag before joining makes StartWorker refuse new workers, and makes running
  // workers and queued UI tasks skip their answers.
  stopping_ = true;
  workers_.JoinAll();
}

PageLoginChannelState::UiHandover PageLoginChannelState::HandToUi() {
  const UiTaskPoster ui = uiTasks_.poster();
  const std::atomic<bool>* stopping = &Stopping();
  return [ui, stopping](std::function<void()> task) {
    // The flag is checked when posting and again when the UI runs the task, so a task queued
    // before StopCalls does not run after it.
    if (*stopping) return;
    ui.Post([stopping, task = std::move(task)] {
      if (!*stopping) task();
    });
  };
}

bool PageLoginChannelState::StartWorker(std::function<void()> body) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  return !stopping_ && workers_.Start(std::move(body));
}

const WebLoginBridge& PageLoginChannelState::Bridge() const {
  return bridge_ ? *bridge_ : WebLoginBridge::GetInstance();
}

std::wstring PageLoginChannelState::HardConfigPath() const { return host().GetWorkDir() + L"hardConfig.ini"; }

bool PageLoginChannelState::ShowStartProgress() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // Without a window config the progress shows; with one, only a non-zero wnd_visible shows it.
  return !wndConfig || wndConfig->wnd_visible != 0;
}

void PageLoginChannelState::OnAction() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  if (enteredGame_) {
    WriteLog(L"%s on action succ. ", logTag_);
    host().StartProgram();
    return;
  }
  WriteLog(L"%s on action failed then try later. ", logTag_);
  // Before onIntoGame the launcher window gets kRetryMessage, so the action is tried again later.
  PostToLauncherWnd(kRetryMessage, 0);
}

void PageLoginChannelState::SetStatus(uint16_t index) {
  if (index == kLaunchTimeoutStatus) return;
  CommonChannelState::SetStatus(index);
}

void PageLoginChannelState::OnRevGameClosed() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // Only restart_login "no" ends the launcher; a missing file or key gives "" and restarts it.
  if (RestartLoginSetting(host().GetWorkDir()) == "no") {
    host().ExitApp(true, true);
    return;
  }
  host().RestartApp(L"");
}

void PageLoginChannelState::OnRevKickedOut() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  ShowRestartNoticeThenExit(L"invalid user token", true);
}

void PageLoginChannelState::OpenUrl(std::string paramsJson, int openMode) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  if (openMode != 1) {
    CommonChannelState::OpenUrl(std::move(paramsJson), openMode);
    return;
  }
  // Open mode 1 opens a game web window of the given size, 1000 x 600 by default, and nothing when
  // the url is empty.
  OpenGameWebWnd(Bridge(), paramsJson);
}

bool PageLoginChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  host().ReportHardwareInfo();
  // config is dereferenced here, so it must be set before HandleArgs.
  ads_.Init(config->sdkFolderName, config->opId, config->gameId, config->deviceId);
  const bool opened = OpenLoginPage([this](const std::string& command, const std::string& data, PageReply reply) {
    return OnJsCommand(command, data, std::move(reply));
  });
  if (!opened) {
    *errorCode = 104;
    return false;
  }
  *errorCode = 0;
  return true;
}

bool PageLoginChannelState::OpenLoginPage(PageCommandHandler handler) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  loginPage_ = Bridge().OpenLoginPage(std::move(handler));
  return loginPage_ != nullptr;
}

bool PageLoginChannelState::LoadResource() {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  WndConfigKeys keys;
  keys.links = true;
  keys.loginPage = true;
  return ReadWndConfig(keys);
}

bool PageLoginChannelState::IsFreshLogin(const std::string& timestamp, int64_t freshSeconds) const {
  // Stamps shorter than ten characters are never fresh. With now 1700000100, "1700000000" and 300
  // seconds, the age is 100 and the login is fresh; a stamp in the future gives a negative age and
  // also counts as fresh.
  if (timestamp.size() < 10) return false;
  const int64_t age = static_cast<int64_t>(std::time(nullptr)) - LoginSeconds(timestamp);
  if (age < freshSeconds) return true;
  WriteLog(L"%s login token timeout: %s", logTag_, Utf8ToWide(timestamp).c_str());
  return false;
}

void PageLoginChannelState::StartGameAfterCheck(bool accepted, std::shared_ptr<GameStartBridge> bridge,
                                                std::shared_ptr<GameConfig> gameConfig, GameMessageSink* sink) {
  DV_CHECK_THREAD(uiThread(), "PageLoginChannelState");
  // The game checks its own login: a refusal, or a service out of reach, does not keep it back.
  if (!accepted) WriteLog(L"%s the login was not accepted again; the game starts all the same.", logTag_);
  CommonChannelState::StartGame(std::move(bridge), std::move(gameConfig), sink);
}

}  // namespace GAMELAUNCHER

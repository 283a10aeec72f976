/*
 * Channel state behind the launcher window. It loads window settings from custom.dat, runs the
 * background updater check, starts the game through GameStartBridge and turns status and download
 * progress into window texts. Most methods must run on the UI thread. The status, progress, speed
 * and description setters may be called from workers; they reach the window through
 * UseLauncherWnd, which acts at once on the UI thread and posts the action there from any other
 * thread. Init must come first and stops at the first of its steps that fails.
 */
#include "core/app/state/common_channel_state.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <utility>

#include <json/value.h>

#include "core/app/context/channel_context.h"
#include "core/app/start/game_start_bridge.h"
#include "core/app/state/status_texts.h"
#include "core/app/windows/language_text.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/config/status_index.h"
#include "core/base/json/json_text.h"
#include "support/folders/exe_paths.h"
#include "support/log/launcher_log.h"
#include "support/shell/game_web_address.h"
#include "support/text/format.h"
#include "support/text/size_text.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr const wchar_t* kCustomDataPath = L"res/data/custom.dat";
constexpr int kArgsErrorCode = 103;

// When SetDescText last passed a text on, in steady-clock milliseconds; shared by every state.
std::atomic<int64_t> lastDescMs{std::numeric_limits<int64_t>::min() / 2};

// Steady-clock milliseconds, so wall-clock changes cannot upset the SetDescText throttle.
// lastDescMs starts at half the int64 minimum, so the first call always passes and now - last
// cannot overflow.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// exeDir_ falls back to the executable's folder when the parts give none. The updater is only
// stored here and is started by Init.
CommonChannelState::CommonChannelState(CommonChannelParts parts)
    : host_(parts.host),
      exeDir_(parts.exeDir.empty() ? GetExeDir() : parts.exeDir),
      updaterCheck_(std::move(parts.updater)) {}

// Stop requests the updater worker to stop and joins it, so the worker thread does not outlive
// this state.
CommonChannelState::~CommonChannelState() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  updaterCheck_.Stop();
}

bool CommonChannelState::Init(ChannelContext* ctx, std::shared_ptr<GameConfig> gameConfig) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // A host given in the parts wins; otherwise the context's host is taken, and with neither host_
  // stays null.
  if (!host_ && ctx) host_ = &ctx->host();
  if (!LoadResource()) {
    WriteLog(L"%s", L"[common channel] load resource failed.");
    return false;
  }
  if (!StartUpdaterThread()) {
    WriteLog(L"%s", L"[common channel] updater check not started.");
    return false;
  }
  // config is stored only after resources load and the updater starts, so a failure in those steps
  // leaves the previous configuration in place.
  config = std::move(gameConfig);
  int code = 0;
  if (!HandleArgs(&code, ctx)) {
    WriteLog(L"[common channel] handle args failed(%d).", code);
    return false;
  }
  return true;
}

void CommonChannelState::Uninit() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  updaterCheck_.Stop();
}

int CommonChannelState::IsWndVisible() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // Without a loaded window configuration the window counts as visible (1).
  return wndConfig ? wndConfig->wnd_visible : 1;
}

std::shared_ptr<WndConfig> CommonChannelState::GetWndConfig() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  return wndConfig;
}

void CommonChannelState::SetLauncherWnd(LauncherWndBase* wnd) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  launcherWnd_ = wnd;
  // shownWnd_ is the atomic copy that other threads read, and launcherWnd_ is the UI-thread copy
  // that posted tasks compare against.
  shownWnd_ = wnd;
}

bool CommonChannelState::UseLauncherWnd(std::function<void(LauncherWndBase&)> action) {
  // Returns false when no window is set. On the UI thread it returns true after acting; elsewhere
  // it returns what the post returns.
  LauncherWndBase* const shown = shownWnd_.load();
  if (shown == nullptr) return false;
  if (uiThread_.IsBoundThread()) {
    action(*shown);
    return true;
  }
  // The pointer is only compared off the UI thread; the window is touched there, while it shows.
  return uiTasks_.poster().Post([this, shown, action = std::move(action)] {
    // If the window was replaced or cleared before the task ran, the comparison fails and the
    // action is dropped.
    if (launcherWnd_ == shown) action(*shown);
  });
}

void CommonChannelState::OnDownloadProgress(int percent, int64_t total, int64_t done) {
  // The percentage reaches the window even without a configuration, but the byte counts need one.
  UseLauncherWnd([percent](LauncherWndBase& window) { window.SetProgress(percent); });
  if (!config) return;
  config->totalBytes = total;
  config->doneBytes = done;
  ShowTransferText(*config);
}

void CommonChannelState::SetStatus(uint16_t index) {
  // The status goes into the configuration first, because ShowTransferText decides by it.
  if (config) config->status = index;
  const std::wstring step = Utf8ToWide(GetStatusName(index));
  UseLauncherWnd([step, index](LauncherWndBase& window) {
    window.SetStepText(step);
    // Every step except installing clears the description, so text from the previous step does not
    // linger.
    if (index != kStatusInstalling) window.SetDescText(L"");
  });
}

void CommonChannelState::OnDownloadSpeed(int64_t bytesPerSecond) {
  // A speed reported while no window shows it is not kept.
  if (!config || shownWnd_.load() == nullptr) return;
  config->speed = bytesPerSecond;
  ShowTransferText(*config);
}

void CommonChannelState::SetDescText(const std::wstring& text) {
  const int64_t now = NowMs();
  int64_t last = lastDescMs.load();
  do {
    // A text arriving within kDescTextInterval of the last one passed on is dropped, not delayed.
    // When another thread wins the exchange, last is reloaded, so of two racing callers only one
    // passes.
    if (now - last <= kDescTextInterval.count()) return;
  } while (!lastDescMs.compare_exchange_weak(last, now));
  SetDescTextNow(text);
}

void CommonChannelState::ShowRetry(bool show) {
  UseLauncherWnd([show](LauncherWndBase& window) { window.ShowError(show); });
}

bool CommonChannelState::StartGame(std::shared_ptr<GameStartBridge> host, std::shared_ptr<GameConfig> gameConfig,
                                   GameMessageSink* sink) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // The workers read the pointer while they report: it is only written when it really changes,
  // which the channel context's one configuration never does.
  if (gameConfig != config) config = std::move(gameConfig);
  // The check follows the assignment, so a null gameConfig also clears config and Start fails.
  if (!host || !config) return false;
  return host->Start(Utf8ToWide(config->gameFolder.Get()), Utf8ToWide(config->exeName), BuildGameParams(), sink);
}

int CommonChannelState::GetGamePid(std::shared_ptr<GameStartBridge> host) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // Gives 0 with no bridge, which is the same value the bridge holds once its game has stopped.
  return host ? host->GetGamePid() : 0;
}

void CommonChannelState::Relaunch() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  host().RestartApp(L"");
}

void CommonChannelState::OnVerifySuccess() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  host().ExitApp(false, false);
}

void CommonChannelState::OpenUrl(std::string paramsJson, int /*openMode*/) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  Json::Value root;
  // Anything that is not a JSON object holding a string url is ignored without a message.
  if (!ParseJsonObject(paramsJson, root)) return;
  const Json::Value& url = JsonMember(root, "url");
  if (url.isString()) OpenGameWebAddress(url.asString());
}

void CommonChannelState::HandleAcMsg(const std::string& action, const std::string& paramsJson) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  if (action != "anti_intercept") return;
  Json::Value root;
  if (!ParseJsonObject(paramsJson, root)) return;
  int32_t status = 0;
  // A missing, non-integer, zero or negative forbid_status shows nothing. Statuses above 5 pass
  // this check but get an empty text from GetAntiAddictionText.
  if (!JsonInt32(JsonMember(root, "forbid_status"), status) || status <= 0) return;
  const std::wstring text = GetAntiAddictionText(static_cast<unsigned>(status));
  // Over the game while it runs, so the player sees it there.
  HWND owner = host().GetGameWnd();
  // Falls back to the launcher's main window when no game window is known.
  if (!owner) owner = host().GetMainWnd();
  DuiLib::CResourceManager* texts = DuiLib::CResourceManager::GetInstance();
  host().ShowMsgBox(texts->GetText(L"Notice"), text, texts->GetText(L"OK"), L"", owner, L"XML_MSGBOX", nullptr, 0);
}

std::string CommonChannelState::GetStatusText(uint16_t index) { return GetStatusName(index); }

bool CommonChannelState::HandleArgs(int* errorCode, ChannelContext* /*ctx*/) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  WriteLog(L"[common channel] handle args: %s", GetExePath().c_str());
  *errorCode = kArgsErrorCode;
  return false;
}

bool CommonChannelState::LoadResource() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // Whether custom.dat could be read decides whether Init goes on.
  return ReadWndConfig(WndConfigKeys());
}

void CommonChannelState::SetDescTextNow(const std::wstring& text) {
  // This path is not throttled, so transfer texts use it and every progress or speed report shows
  // at once.
  UseLauncherWnd([text](LauncherWndBase& window) { window.SetDescText(text); });
}

bool CommonChannelState::StartUpdaterThread() {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  return updaterCheck_.Start(exeDir_);
}

bool CommonChannelState::ReadWndConfig(const WndConfigKeys& keys) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // The configuration is created on first use and then reused, so holders of the shared pointer
  // see it refilled in place.
  if (!wndConfig) wndConfig = std::make_shared<WndConfig>();
  // exeDir_ must end in a separator, because the relative path is appended to it directly.
  return ReadWndConfigFile(exeDir_ + kCustomDataPath, keys, *wndConfig);
}

void CommonChannelState::ShowTransferText(const GameConfig& current) {
  // Only download statuses (4 to 7) show text. The text is the speed, two blanks, then the done
  // and total sizes joined by a slash.
  if (!IsDownloadStatus(current.status)) return;
  const std::wstring speed = Utf8ToWide(FormatSpeedText(static_cast<double>(current.speed.load())));
  SetDescTextNow(FormatW(L"%s  %s/%s", speed.c_str(), FormatSizeText(current.doneBytes).c_str(),
                         FormatSizeText(current.totalBytes).c_str()));
}

std::wstring CommonChannelState::RestartNoticeText(const wchar_t* cause) {
  // Each part is translated separately and the parts are joined with nothing between them, so
  // translations carry their own spacing.
  return LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(cause);
}

void CommonChannelState::ShowRestartNoticeThenExit(const wchar_t* cause, bool endGameFirst, const wchar_t* title) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // The exit waits until the box is closed. With endGameFirst, the game is closed before the app
  // exits.
  MsgBoxCallback closed = [this, endGameFirst](std::wstring, std::wstring, std::wstring&, int) {
    if (endGameFirst) host().CloseGame(true);
    host().ExitApp(true, true);
    return 0;
  };
  host().ShowMsgBox(LanguageText(title), RestartNoticeText(cause), LanguageText(L"OK"), L"", host().GetMainWnd(),
                    L"XML_MSGBOX", std::move(closed), 0);
}

void CommonChannelState::ShowRestartNoticeUnlessHidden(const wchar_t* cause) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  // A hidden launcher shows no box and exits at once, with the same arguments the box would have
  // used.
  if (IsWndVisible() == 0) {
    host().ExitApp(true, true);
    return;
  }
  ShowRestartNoticeThenExit(cause);
}

void CommonChannelState::PostToLauncherWnd(UINT message, WPARAM wParam) {
  DV_CHECK_THREAD(uiThread_, "CommonChannelState");
  UseLauncherWnd([message, wParam](LauncherWndBase& window) {
    // The handle is checked because the window may already be destroyed when the task runs.
    if (IsWindow(window.GetHWND())) PostMessageW(window.GetHWND(), message, wParam, 0);
  });
}

}  // namespace GAMELAUNCHER

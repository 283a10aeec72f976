/*
 * LauncherApp is the process's application: it owns the paths, reporters, languages and channel
 * context, creates the main launcher window through the context, shows message boxes and runs the
 * exit sequence. Start-up calls Init (log, network, language), then InitChannel, then
 * CreateMainWnd. Exiting goes ExitApp or RestartApp, then ExitNow, Uninit and StopWorkers; End
 * runs StopWorkers a second time before closing boxes and dialogs, destroying the thread's windows
 * and ending the context. mainWnd_ is cleared when that window reports its destruction, exiting_
 * blocks a second exit, and msgBox_ with retiredBoxes_ keeps box objects alive until no loop uses
 * them.
 */
#include "core/app/app/launcher_app.h"

#include <utility>

#include "UIlib.h"
#include "core/app/app/exit_codes.h"
#include "core/app/app/self_update.h"
#include "core/app/browser/browser_host.h"
#include "core/app/migration/migration_dialogs.h"
#include "core/app/push/push_wnd.h"
#include "core/app/start/game_windows.h"
#include "core/base/config/launcher_settings.h"
#include "core/base/guard/instance_guard.h"
#include "report/crash/crash_capture.h"
#include "report/events/client_event_record.h"
#include "segdl/downloader.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/folders/exe_paths.h"
#include "support/log/launcher_log.h"
#include "support/net/http_tls_settings.h"
#include "support/text/time_text.h"

namespace GAMELAUNCHER {
namespace {

// Milliseconds passed to the instance guard's Stop in ReleaseInstanceGuard.
constexpr DWORD kGuardStopMs = 3000;
// WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_DLGFRAME | WS_SYSMENU
constexpr DWORD kMsgBoxStyle = 0x96C80000;

}  // namespace

LauncherApp& LauncherApp::GetInstance() {
  // Never destroyed: End has ended it before main returns.
  static LauncherApp* const app = new LauncherApp;
  return *app;
}

// Each part that AppParts leaves empty falls back to the process's own: the executable's parent
// folder and the report and monitor singletons.
LauncherApp::LauncherApp(AppParts parts)
    : paths_(parts.context.paths),
      exeParentDir_(parts.exeParentDir.empty() ? GetExeParentDir() : parts.exeParentDir),
      reports_(parts.reports ? *parts.reports : ReportMgr::GetInstance()),
      monitor_(parts.monitor ? *parts.monitor : MonitorWarnMgr::GetInstance()),
      hardwareReport_(std::move(parts.hardware)),
      reportContext_(std::make_shared<ReportContextTexts>()),
      // Asked when used: a channel may find its data folder only once its state runs.
      languages_([this] { return GetWorkDir(""); }),
      context_(*this, std::move(parts.context)) {}

LauncherApp::~LauncherApp() { CloseBoxes(); }

// Always returns true. The log goes in the work folder for no game id; InitLogFile falls back to
// exeDir when that folder is empty.
bool LauncherApp::Init(InstanceGuard* guard) {
  instanceGuard_ = guard;
  InitLogFile(L"", GetWorkDir(""));
  InitNetwork();
  languages_.ChooseStartupLanguage();
  return true;
}

// Example: folder "D:/game/" with no prefix gives "D:/game/log/main_" + the compact timestamp +
// "_log.txt". The log folder is created when it is missing.
void LauncherApp::InitLogFile(std::wstring prefix, const std::wstring& folder) {
  const std::wstring logFolder = (folder.empty() ? paths_.exeDir : folder) + L"log/";
  if (!DirectoryExists(logFolder)) CreateDirectoryTree(logFolder);
  if (prefix.empty()) prefix = L"main_";
  logPath_ = logFolder + prefix + GetTimestampCompact() + L"_log.txt";
  SetLogSizeLimit(LogSizeLimit());
  InitLog(true, true, logPath_.c_str());
}

// The HTTP CA bundle is replaced only when one is configured beside the executable; an empty
// result keeps the default.
void LauncherApp::InitNetwork() {
  segdl::Downloader::GlobalInit();
  AddDefaultDownloadHeaders(defaultHeaders_);
  const std::wstring caBundle = ReadConfiguredCaBundle(paths_.exeDir);
  if (!caBundle.empty()) SetHttpCaBundle(caBundle);
}

// Without a guard the context gets an empty sguid. When exitCode_ already holds
// kExitWebLoginRefused, the failure is logged but no warning box is shown.
bool LauncherApp::InitChannel(InstanceGuard* guard) {
  int errorCode = 0;
  if (context_.Init(guard ? guard->sguid() : std::wstring(), &errorCode)) return true;
  WriteLog(L"%s", L"[launcher app] channel init failed.");
  if (exitCode_ != kExitWebLoginRefused) {
    MessageBoxW(nullptr, L"Program initialization failed, please try again！", L"Warning", MB_OK);
  }
  return false;
}

// Creates the window only once; later calls return the same handle. A null from the context leaves
// mainWnd_ empty, so the next call tries again.
HWND LauncherApp::CreateMainWnd() {
  if (!mainWnd_) mainWnd_ = context_.CreateLauncherWnd();
  return GetMainWnd();
}

// Only the main window's destruction counts. The channel state is given null so it stops reaching
// the destroyed window.
void LauncherApp::OnLauncherWndDestroyed(LauncherWndBase& window) {
  if (mainWnd_ != &window) return;
  mainWnd_ = nullptr;
  if (ChannelState* state = context_.channelState()) state->SetLauncherWnd(nullptr);
}

bool LauncherApp::CheckSelfUpdate() { return StartSelfUpdaterWhenAsked(paths_.exeDir, exeParentDir_); }

// kExitWebLoginRefused only when the login was refused and the channel treats that as a result;
// every other case is kExitInitFailed.
int32_t LauncherApp::InitChannelFailureCode() const {
  const bool refusedLogin = exitCode_ == kExitWebLoginRefused;
  return refusedLogin && context_.channel().traits.refusedLoginIsResult ? kExitWebLoginRefused : kExitInitFailed;
}

// True for a browser channel even when the work folder is empty; cacheFolder is then left as it
// was.
bool LauncherApp::IsBrowserMode(std::wstring& cacheFolder) {
  if (!context_.channel().traits.browserMode) return false;
  const std::wstring folder = GetWorkDir("");
  if (!folder.empty()) cacheFolder = folder + L"cefcachegame";
  return true;
}

void LauncherApp::ExitApp(bool exitNow, bool notifyChannel) {
  WriteLog(L"[laun app] call exit app (%d,%d)", exitNow ? 1 : 0, notifyChannel ? 1 : 0);
  // exitNow false only hides the launcher window; the process keeps running.
  if (!exitNow) {
    if (mainWnd_) mainWnd_->ShowLauncher(false);
    return;
  }
  ExitNow(notifyChannel);
}

// relaunch_ and relaunchArgs_ must be set before ExitNow, because ReleaseInstanceGuard reads them
// during StopWorkers. The log line is the one ExitApp writes for (1,1).
void LauncherApp::RestartApp(std::wstring arguments) {
  relaunch_ = true;
  relaunchArgs_ = std::move(arguments);
  WriteLog(L"[laun app] call exit app (%d,%d)", 1, 1);
  ExitNow(true);
}

void LauncherApp::ExitNow(bool notifyChannel) {
  // A second call returns while the first is running, and also after the first has finished, since
  // exiting_ stays set.
  if (exiting_) return;
  exiting_ = true;
  // The runtime check is asked only before the game window has shown. A false answer cancels this
  // exit and clears exiting_, so a later exit goes through without asking.
  if (!gameWndShown_ && runtimeCheck_ && !runtimeCheck_()) {
    // Declined: the check is not offered again.
    gameWndShown_ = true;
    exiting_ = false;
    return;
  }
  if (notifyChannel) context_.NotifyChannelExit();
  Uninit();
  WriteLog(L"%s", L"[laun app] after uninit");
  if (mainWnd_) {
    // Closing the launcher window ends the message loop. When the close cannot be queued (the
    // queue is full), the loop is ended by the quit flag, which no full queue can lose.
    if (!PostMessageW(mainWnd_->GetHWND(), WM_CLOSE, 0, 0)) PostQuitMessage(0);
    mainWnd_ = nullptr;
  } else if (std::wstring unused; IsBrowserMode(unused)) {
    // No launcher window yet: the browser host's loop runs the process, and ends with it.
    BrowserHost::GetInstance().Shutdown();
  }
}

// The exit report is sent synchronously before the reporters stop. The downloader's global end
// comes last, after StopWorkers has joined everything that downloads.
void LauncherApp::Uninit() {
  reports_.ReportSync("80003", "exit", 0, "", kDefaultLogType);
  reports_.Stop();
  monitor_.Stop();
  context_.Uninit();
  // StopWorkers stops the reporters again (which returns at once) and joins what is left.
  StopWorkers();
  segdl::Downloader::GlobalUnInit();
}

// Runs twice on a normal exit (Uninit, then End); each step must return at once on its second
// call.
void LauncherApp::StopWorkers() {
  // Its calls may answer the page, which the browser host's end unloads.
  context_.StopChannelCalls();
  reports_.Stop();
  monitor_.Stop();
  StopUpdate();
  // Its icon worker too; only the UI thread gets here.
  ClosePushWnd();
  ReleaseInstanceGuard();
  // Both use libcurl and the log, which go after this.
  hardwareReport_.Wait();
  CrashCapture::Instance().WaitForSetUps();
}

void LauncherApp::End() {
  StopWorkers();
  CloseBoxes();
  CloseMigrationDialogs();
  // The main window and any other still open (a pay or settings window, a window that owns
  // itself), before the channel state that may keep them goes.
  DuiLib::CPaintManagerUI::DestroyThreadWindows();
  context_.End();
}

// Nothing to do without a handler. It is removed from the context after Stop, so a second
// StopWorkers finds none.
void LauncherApp::StopUpdate() {
  const std::shared_ptr<IncreUpgradeHandler> handler = context_.upgradeHandler();
  if (!handler) return;
  handler->Stop();
  context_.SetUpgradeHandler(nullptr);
  // The last reference goes here: the handler waits for its run, which Stop has asked to end.
}

// Relaunch happens only when RestartApp set relaunch_. The pointer is cleared, so later calls and
// the guard-dependent queries do nothing.
void LauncherApp::ReleaseInstanceGuard() {
  if (!instanceGuard_) return;
  instanceGuard_->Stop(kGuardStopMs);
  if (relaunch_) instanceGuard_->Relaunch(relaunchArgs_);
  instanceGuard_ = nullptr;
}

void LauncherApp::StartProgram() {
  reports_.Report("80002", "start program", 0, "success", kDefaultLogType, "");
  // The context chooses between the incremental upgrade and the game start.
  context_.StartUpgradeOrGame();
}

void LauncherApp::ReportQuitAndExit(bool exitNow, bool notifyChannel) {
  reports_.Report("80016", "download patch update", 0, "渠道sdk中途退出!", kDefaultLogType, "");
  ExitApp(exitNow, notifyChannel);
}

void LauncherApp::SetRuntimeCheck(std::function<bool()> check) { runtimeCheck_ = std::move(check); }

HWND LauncherApp::GetMainWnd() const { return mainWnd_ ? mainWnd_->GetHWND() : nullptr; }

HWND LauncherApp::GetGameWnd() const { return FirstGameWnd(context_.GetGameWnds()); }

void LauncherApp::CloseGame(bool kill) { GAMELAUNCHER::CloseGame(context_.GetGameWnds(), context_.GetGamePid(), kill); }

void LauncherApp::BringGameToFront() { BringGameWndsToFront(context_.GetGameWnds()); }

void LauncherApp::ShowGameWnds(bool show) { GAMELAUNCHER::ShowGameWnds(context_.GetGameWnds(), show); }

// False without a configuration; the path is the game folder followed by the executable name, as
// narrow text.
bool LauncherApp::IsGameExeInstalled() const {
  const std::shared_ptr<GameConfig> config = context_.gameConfig();
  return config && PathFileExistsA((config->gameFolder.Get() + config->exeName).c_str());
}

void LauncherApp::ReportHardwareInfo() { hardwareReport_.Start(reportContext_->Get(), GetWorkDir("")); }

void LauncherApp::ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                             HWND owner, std::wstring skin, MsgBoxCallback callback, int userValue) {
  auto box = std::make_unique<MsgBoxWnd>(title, std::move(content), std::move(applyText), std::move(cancelText),
                                         std::move(skin), std::move(callback), userValue);
  ShowBox(std::move(box), owner, title, false, false);
}

void LauncherApp::ShowModalMsgBox(std::wstring title, std::wstring content, std::wstring applyText,
                                  std::wstring cancelText, HWND owner, std::wstring skin, MsgBoxCallback callback,
                                  int userValue, bool oneButton) {
  auto box = std::make_unique<MsgBoxWnd>(title, std::move(content), std::move(applyText), std::move(cancelText),
                                         std::move(skin), std::move(callback), userValue);
  ShowBox(std::move(box), owner, title, true, oneButton);
}

// Only one box is current: the previous box's window is destroyed and its object retired before
// the new one is made.
void LauncherApp::ShowBox(std::unique_ptr<MsgBoxWnd> box, HWND owner, const std::wstring& title, bool modal,
                          bool oneButton) {
  RetireCurrentBox();
  FreeRetiredBoxes();
  msgBox_ = std::move(box);
  MsgBoxWnd* shown = msgBox_.get();
  // On failure the box answers through its callback and stays as msgBox_ until the next box or
  // CloseBoxes retires it.
  if (!shown->Create(owner, title.c_str(), kMsgBoxStyle, WS_EX_TOPMOST, 0, 0, 0, 0)) {
    shown->AnswerUnmade();
    FreeRetiredBoxes();
    return;
  }
  // Hiding the cancel button applies to modal boxes only; a modeless box always keeps both
  // buttons.
  if (modal && oneButton) shown->HideCancelButton();
  shown->CenterWindow();
  if (!modal) {
    shown->ShowWindow(true, true);
    return;
  }
  // A callback inside the loop may replace this box; it is then kept until the loop has returned.
  shown->RunModal();
  FreeRetiredBoxes();
}

void LauncherApp::RetireCurrentBox() {
  if (!msgBox_) return;
  // The object is kept after its window goes, because a modal loop or callback may still be using
  // it.
  if (IsWindow(msgBox_->GetHWND())) DestroyWindow(msgBox_->GetHWND());
  retiredBoxes_.push_back(std::move(msgBox_));
}

void LauncherApp::FreeRetiredBoxes() {
  // A retired box is freed only when it is no longer in use and has no window handle.
  retiredBoxes_.remove_if([](const std::unique_ptr<MsgBoxWnd>& box) { return !box->InUse() && !box->GetHWND(); });
}

// Frees every retired box whatever its state; End and the destructor call it.
void LauncherApp::CloseBoxes() {
  RetireCurrentBox();
  retiredBoxes_.clear();
}

// Writes the work folder of gameId to out and also returns it.
std::wstring LauncherApp::GetWorkDir(std::wstring& out, const std::string& gameId) const {
  out = paths_.workDir(gameId);
  return out;
}

std::wstring LauncherApp::GetWorkDir(const std::string& gameId) const { return paths_.workDir(gameId); }

// Does nothing without an instance guard.
void LauncherApp::BindInstanceWnd(HWND window, int activateMessage, int recordMessage) {
  if (instanceGuard_) instanceGuard_->BindWindow(window, activateMessage, recordMessage);
}

bool LauncherApp::IsMultiOpen() const { return instanceGuard_ && instanceGuard_->multiOpen(); }

// Empty without an instance guard, as IsMultiOpen is false without one.
std::vector<CommandRecord> LauncherApp::TakeCommandRecords() {
  return instanceGuard_ ? instanceGuard_->TakeCommandRecords() : std::vector<CommandRecord>();
}

// The channel's script prefix picks which language scripts are listed.
void LauncherApp::LoadLanguageList() { languages_.LoadLanguageList(context_.channel().traits.languageScriptPrefix); }

// Like GetWorkDir, these write the text to out and also return it.
std::string LauncherApp::GetLanguageText(std::string& out, const std::string& code) const {
  out = languages_.GetLanguageText(code);
  return out;
}

std::string LauncherApp::GetCurrentLanguageText(std::string& out) const {
  out = languages_.GetCurrentLanguageText();
  return out;
}

}  // namespace GAMELAUNCHER

// The launcher's one application object: the start-up steps the process entry calls, the orderly
// exit and the relaunch, the exit code, the message boxes, the main window, the work folder, the
// languages, the default download headers and the texts every report carries. It holds the channel
// context, whose host it is, and is the host of the launcher window.
//
// Threads:
// - Everything runs on the UI thread (the one that called Init), except the getters that worker
//   threads call to read values fixed at start-up (GetWorkDir, GetLanguage, GetWebLocale,
//   GetDefaultHeaders, reportContext) and SetGameWndShown, which the game-start bridge calls from
//   its finder thread. The exit code is atomic: whoever reads it sees the last value set.
// - The application starts no thread of its own. Uninit stops and joins, each within its own bound,
//   every worker the launcher runs (the channel state's calls, reports, warning monitor, update
//   run, hardware report, crash set-up, instance-guard listener), so none outlives what it uses;
//   End stops them too, before the browser host ends and on the ways out that never reach Uninit.
// - A message box's callback may show the next box: a replaced box is destroyed at once but freed
//   only once no message of it and no modal loop of it is on the stack.
// - The process's application is never destroyed: the process entry ends it with End before main
//   returns, so no window, thread or library of it is left for the exit handlers.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/app/exit_codes.h"
#include "core/app/app/msg_box_wnd.h"
#include "core/app/app/network_setup.h"
#include "core/app/context/channel_context.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_host.h"
#include "core/base/config/report_context.h"
#include "core/base/language/languages.h"
#include "report/events/report_mgr.h"
#include "report/hardware/hardware_report.h"
#include "report/monitor/monitor_warn_mgr.h"
#include "windows.h"

namespace GAMELAUNCHER {

class InstanceGuard;

// What the application drives; empty members take the process's own.
struct AppParts {
  // The channel context's parts; their paths (executable folder, work-folder rule) are the
  // application's too.
  ChannelContextParts context;
  std::wstring exeParentDir;          // with its trailing separator; "": GetExeParentDir()
  ReportMgr* reports = nullptr;       // nullptr: ReportMgr::GetInstance()
  MonitorWarnMgr* monitor = nullptr;  // nullptr: MonitorWarnMgr::GetInstance()
  HardwareReportOptions hardware = {SecondsSinceEpoch, {}};
};

class LauncherApp : public ChannelHost, public LauncherWndHost {
 public:
  // The process's application, made at the first call (on the UI thread, before any worker).
  static LauncherApp& GetInstance();

  // Makes the channel context and its notify window on the calling thread, the UI thread.
  explicit LauncherApp(AppParts parts = AppParts());
  // Destroys and frees the message boxes still held; then the channel context goes.
  ~LauncherApp() override;
  LauncherApp(const LauncherApp&) = delete;
  LauncherApp& operator=(const LauncherApp&) = delete;

  ChannelContext& context() { return context_; }

  // Start-up (process entry).

  // Keeps the guard, opens this run's log in the work folder, sets up the network and chooses the
  // language. Always true.
  bool Init(InstanceGuard* guard);
  // Opens folder + "log/" + prefix + local time + "_log.txt" as the launcher log (the executable's
  // folder when folder is empty; "main_" when prefix is).
  void InitLogFile(std::wstring prefix, const std::wstring& folder);
  // libcurl's global set-up, the default download headers, the configured CA bundle.
  void InitNetwork();
  // The channel context's start-up with the guard's instance id. On failure logs it and, unless the
  // player refused the web login (exit code 159), shows the "Program initialization failed" box.
  bool InitChannel(InstanceGuard* guard);
  // Creates the channel's launcher window once; its handle, null when there is none.
  HWND CreateMainWnd() override;
  // The window is being destroyed (also when nobody asked for the exit): when it is the main
  // window, the application and the channel state forget it, so that no later step reaches it.
  void OnLauncherWndDestroyed(LauncherWndBase& window) override;
  // Starts the self-updater when patchr.dat asks for it; true when it was started.
  bool CheckSelfUpdate();
  // What the process returns when the channel's start-up failed: 151, or 159 for a channel whose
  // refused web login is the result.
  int32_t InitChannelFailureCode() const;
  // True for a channel that runs in the browser library (its row's browser mode); the cache folder
  // is then the work folder + "cefcachegame" (left alone when the work folder is "").
  bool IsBrowserMode(std::wstring& cacheFolder);

  // Exit.

  // exitNow false hides the launcher window, nothing more. exitNow true runs the orderly exit once:
  // further calls do nothing while it runs, unless the runtime check (offered while the game has
  // not shown its window) cancels it. The exit ends with WM_CLOSE to the launcher window.
  void ExitApp(bool exitNow, bool notifyChannel) override;
  // The orderly exit, after which the instance guard starts the launcher again with the arguments.
  // A cancelled exit keeps the relaunch for the next one.
  void RestartApp(std::wstring arguments) override;
  // Sends the exit report, stops every worker and the channel, lets the instance guard go
  // (relaunching when asked), then ends libcurl's global state.
  void Uninit();
  // Stops and joins the workers (each within its bound); later calls return at once.
  void StopWorkers();
  // The application's end, once no message loop runs any more: StopWorkers; the message boxes and
  // the migration's dialogs are destroyed and freed; every toolkit window of the UI thread still
  // open is destroyed; then the channel context ends (ChannelContext::End). Later calls find
  // nothing left.
  void End();
  // Queues report 80016, then ExitApp.
  void ReportQuitAndExit(bool exitNow, bool notifyChannel) override;
  // Every change of the exit code comes here; the process entry returns GetExitCode after the loop.
  void SetExitCode(int32_t code) override { exitCode_ = code; }
  int32_t GetExitCode() const { return exitCode_; }
  // The check ExitApp offers before an exit while the game never showed its window; false cancels
  // the exit. None by default.
  void SetRuntimeCheck(std::function<bool()> check);
  // The game's window appeared (true) or a game start is under way (false). Any thread.
  void SetGameWndShown(bool shown) { gameWndShown_ = shown; }
  bool IsExiting() const { return exiting_; }

  // Services for channels and windows.

  HWND GetMainWnd() const override;
  LauncherWndBase* GetMainWndObject() const override { return mainWnd_; }
  HWND GetGameWnd() const override;
  DWORD GetGamePid() const override { return context_.GetGamePid(); }
  bool PostGameEvent(std::string text) override { return context_.PostGameEvent(std::move(text)); }
  void CloseGame(bool kill) override;
  void BringGameToFront() override;
  void ShowGameWnds(bool show) override;
  uint16_t GetStatus() const override { return context_.GetStatus(); }
  // Queues report 80002, then the start flow: the update check and the game start.
  void StartProgram() override;
  // Posts the start of the game to the channel context; true.
  bool StartGame() override { return context_.PostStartGame(); }
  // The game executable (the configuration's game folder and executable name) exists.
  bool IsGameExeInstalled() const override;
  // Runs the hardware report when its throttle says so; the run is joined at exit.
  void ReportHardwareInfo() override;
  void SetPostExitUrl(std::string url) override { postExitUrl_ = std::move(url); }
  std::string GetPostExitUrl() const { return postExitUrl_; }
  const std::wstring& GetLogPath() const override { return logPath_; }

  // A modeless box: returns at once. Any box still open is destroyed first, without its callback.
  // A box whose skin is refused is not shown; both kinds then answer "cancle" at once.
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, MsgBoxCallback callback, int userValue) override;
  // A modal box: returns once it is destroyed.
  void ShowModalMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                       HWND owner, std::wstring skin, MsgBoxCallback callback, int userValue, bool oneButton) override;

  // The work folder with its trailing separator (core/base's rule), also stored in out.
  std::wstring GetWorkDir(std::wstring& out, const std::string& gameId) const;
  std::wstring GetWorkDir(const std::string& gameId) const;
  std::wstring GetWorkDir() const override { return GetWorkDir(""); }

  // The guard's listener posts to the window (launcher windows pass 0x502 and 0x503).
  void BindInstanceWnd(HWND window, int activateMessage, int recordMessage) override;
  bool IsMultiOpen() const override;
  InstanceGuard* GetInstanceGuard() const { return instanceGuard_; }
  std::vector<CommandRecord> TakeCommandRecords() override;

  // Copies of the headers every file download sends (set up by InitNetwork); HttpDownloader and
  // the downloader take them with SetDefaultHeaders.
  DefaultHeaders GetDefaultHeaders() const { return defaultHeaders_; }
  // The report-context texts, filled by the configuration's load and read by every report.
  const std::shared_ptr<ReportContextTexts>& reportContext() const override { return reportContext_; }
  ReportMgr& reports() const override { return reports_; }
  MonitorWarnMgr& monitor() const override { return monitor_; }

  // Languages (see core/base/language/languages.h).
  // With the script prefix of the channel's row.
  void LoadLanguageList();
  std::wstring ReadLanguageSetting() const { return languages_.ReadLanguageSetting(); }
  void SaveLanguage() const { languages_.SaveLanguage(); }
  bool SwitchLanguage(const std::string& code) override { return languages_.SwitchLanguage(code); }
  void ApplyLanguage(const std::string& code) { languages_.ApplyLanguage(code); }
  std::string GetLanguage() const override { return languages_.GetLanguage(); }
  size_t GetLanguageList(std::map<std::string, std::wstring>& names, std::vector<std::string>& order) const override {
    return languages_.GetLanguageList(names, order);
  }
  std::string GetWebLocale() const override { return languages_.GetWebLocale(); }
  std::string GetLangScriptPath(const std::string& code) const { return languages_.GetLangScriptPath(code); }
  std::string GetLanguageText(std::string& out, const std::string& code) const;
  std::string GetCurrentLanguageText(std::string& out) const;

 private:
  // Steps of ExitApp after its first request; shared with RestartApp.
  void ExitNow(bool notifyChannel);
  void StopUpdate();
  void ReleaseInstanceGuard();
  void ShowBox(std::unique_ptr<MsgBoxWnd> box, HWND owner, const std::wstring& title, bool modal, bool oneButton);
  // Destroys the current box's window and keeps the box until it is no longer in use.
  void RetireCurrentBox();
  void FreeRetiredBoxes();
  // Destroys and frees every box: no loop of any of them is on the stack any more.
  void CloseBoxes();

  const LoadPaths paths_;
  const std::wstring exeParentDir_;
  ReportMgr& reports_;
  MonitorWarnMgr& monitor_;
  HardwareReport hardwareReport_;
  std::shared_ptr<ReportContextTexts> reportContext_;
  Languages languages_;
  // Written by the game-start bridge's thread.
  std::atomic<bool> gameWndShown_{true};
  std::atomic<int32_t> exitCode_{kExitUnset};
  LauncherWndBase* mainWnd_ = nullptr;  // owns itself
  InstanceGuard* instanceGuard_ = nullptr;
  std::wstring relaunchArgs_;
  bool relaunch_ = false;
  bool exiting_ = false;
  std::function<bool()> runtimeCheck_;
  DefaultHeaders defaultHeaders_;  // written by InitNetwork before any worker runs
  std::unique_ptr<MsgBoxWnd> msgBox_;
  std::list<std::unique_ptr<MsgBoxWnd>> retiredBoxes_;
  std::wstring logPath_;
  std::string postExitUrl_;
  // Last, so that it goes first: its channel state and update run use what stands above.
  ChannelContext context_;
};

}  // namespace GAMELAUNCHER

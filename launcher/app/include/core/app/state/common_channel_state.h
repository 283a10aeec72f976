// What every channel shares: the launcher window's settings from res/data/custom.dat, the
// self-updater check, the status, progress and description lines of the launcher window, the
// anti-addiction notice, opening a URL the game asks for, the status texts. Channel classes derive
// from it and call its Init first; each replaces HandleArgs and BuildGameParams.
//
// Threads: the UI thread (the one that makes the state), except SetStatus, OnDownloadProgress,
// OnDownloadSpeed, SetDescText, ShowRetry, GetStatusText, SetDescTextNow and UseLauncherWnd,
// which any thread may call (the update and launch workers do); builds with thread checks stop at
// a call of another member from another thread (thread_affinity.h). Those
// store single values (GameConfig's are atomic) and reach the window on the UI thread: at once
// when called there, else as a UI task for the window shown at the call, dropped when another
// (or none) has replaced it by the time it runs. No worker touches the window. The object owns
// the updater check thread; Uninit and the destructor join it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/app/state/channel_state.h"
#include "core/app/state/updater_check.h"
#include "core/base/records/wnd_config_reader.h"
#include "core/base/tasks/ui_tasks.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

class ChannelHost;

// What the state uses of its surroundings; empty members take the process's own.
struct CommonChannelParts {
  ChannelHost* host = nullptr;  // nullptr: the host of the context Init is given
  std::wstring exeDir;          // with its trailing separator; "": GetExeDir()
  UpdaterCheckLimits updater;
};

class CommonChannelState : public ChannelState {
 public:
  explicit CommonChannelState(CommonChannelParts parts = CommonChannelParts());
  ~CommonChannelState() override;

  // LoadResource, the updater check, the configuration, HandleArgs; false when one fails. A state
  // made without a host takes the context's, so it needs one of the two.
  bool Init(ChannelContext* ctx, std::shared_ptr<GameConfig> config) override;
  // Stops and joins the updater check.
  void Uninit() override;
  int IsWndVisible() override;
  std::shared_ptr<WndConfig> GetWndConfig() override;
  void SetLauncherWnd(LauncherWndBase* wnd) override;
  void OnDownloadProgress(int percent, int64_t total, int64_t done) override;
  void SetStatus(uint16_t index) override;
  void OnDownloadSpeed(int64_t bytesPerSecond) override;
  // Drops a text that comes kDescTextInterval or less after the last one passed on (in the whole
  // process).
  static constexpr std::chrono::milliseconds kDescTextInterval{100};
  void SetDescText(const std::wstring& text) override;
  void ShowRetry(bool show) override;
  // Starts the configuration's game folder + executable name through the bridge with the
  // channel's BuildGameParams; false without a bridge or when the bridge cannot start it.
  bool StartGame(std::shared_ptr<GameStartBridge> host, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void Relaunch() override;
  void OnVerifySuccess() override;
  // Opens the "url" of the parameters when it is an http or https address, as written or once
  // decoded (OpenGameWebAddress).
  void OpenUrl(std::string paramsJson, int openMode) override;
  // "anti_intercept" with a "forbid_status" above 0 shows the anti-addiction notice, owned by the
  // game's window while there is one, else by the launcher's.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;
  std::string GetStatusText(uint16_t index) override;

  // The base fails with 103: every channel reads its own command line.
  virtual bool HandleArgs(int* errorCode, ChannelContext* ctx);
  // Reads the base keys of custom.dat into the window settings, made on the first call.
  virtual bool LoadResource();
  // The base gives no parameters: every channel builds its own.
  virtual std::string BuildGameParams() { return ""; }
  // The running game's process id kept by the bridge; 0 without a bridge or a game.
  virtual int GetGamePid(std::shared_ptr<GameStartBridge> host);

  // Passes the text to the window at once, when there is one.
  void SetDescTextNow(const std::wstring& text);
  bool StartUpdaterThread();

 protected:
  // Reads custom.dat with the channel's key set into wndConfig.
  bool ReadWndConfig(const WndConfigKeys& keys);
  // The application's services; set from Init on.
  ChannelHost& host() const { return *host_; }
  const std::wstring& exeDir() const { return exeDir_; }
  // The state's UI thread, for the checks of derived states (DV_CHECK_THREAD).
  const ThreadAffinity& uiThread() const { return uiThread_; }
  // The "Please restart the game." notice with its cause under the title (English wordings) over
  // the main window; every way it closes ends the launcher, notifying the channel, and with
  // endGameFirst the game's process before it.
  void ShowRestartNoticeThenExit(const wchar_t* cause, bool endGameFirst = false, const wchar_t* title = L"Notice");
  // Without a visible launcher window the launcher ends at once, notifying the channel; with one,
  // ShowRestartNoticeThenExit(cause).
  void ShowRestartNoticeUnlessHidden(const wchar_t* cause);
  // "Please restart the game.", "cause:" and the cause, each in the current language.
  static std::wstring RestartNoticeText(const wchar_t* cause);
  // Runs action on the launcher window, when there is one, on the UI thread: at once there, else as
  // a UI task (see Threads); false without one.
  bool UseLauncherWnd(std::function<void(LauncherWndBase&)> action);
  // Posts the message to the launcher window while it is a live window; nothing otherwise.
  void PostToLauncherWnd(UINT message, WPARAM wParam);

  std::shared_ptr<GameConfig> config;  // set by Init; atomics inside for the workers
  std::shared_ptr<WndConfig> wndConfig;

 private:
  // "2.0M/S  500.00MB/1000.00MB" while a download state shows.
  void ShowTransferText(const GameConfig& current);

  ChannelHost* host_;
  const std::wstring exeDir_;
  const ThreadAffinity uiThread_;
  // The UI thread's window, and what the workers see of it.
  LauncherWndBase* launcherWnd_ = nullptr;
  std::atomic<LauncherWndBase*> shownWnd_{nullptr};
  UpdaterCheck updaterCheck_;
  UiTaskOwner uiTasks_;  // last: the window's tasks go first
};

}  // namespace GAMELAUNCHER

// The base of every channel's main launcher window: the window settings, the progress area
// (percentage, step text, description, error and retry buttons), the close and minimise buttons,
// and the private messages (window_messages.h) through which the channel state, the instance
// guard and the hall links drive the window.
//
// The window owns itself: it deletes itself after its last message, and its creator deletes it
// only when CreateWnd made no window. Its destruction ends the thread's message loop.
//
// The start poll, which a window starts when it waits for its hall or login (usually on the retry
// message): timer 3 asks every 50 ms whether the program may start and starts it once it may;
// timer 4, when the window starts it too, ends the launcher after the connect timeout with exit
// code 157, through a notice box when the window is visible. Whatever starts the program, ends
// the launcher or closes the window stops both.
//
// Threads: UI thread, except PostRefresh, SetProgress, ShowError, SetStepText and SetDescText,
// which any thread may call. They store their value under a lock and ask for a refresh; they ask
// nothing when the value did not change (except SetDescText) or when there is no window yet. One
// refresh is queued at a time and the requests meanwhile join it, so a flood of changes cannot
// fill the window's queue. The UI thread is the one that makes the object; builds with thread
// checks stop at a call of a UI-thread member from another.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/app/windows/launcher_wnd_host.h"
#include "core/app/windows/wnd_base.h"
#include "core/base/records/wnd_config.h"

namespace GAMELAUNCHER {

class LauncherWndBase : public WndBase {
 public:
  // host: null takes the application's.
  explicit LauncherWndBase(LauncherWndHost* host = nullptr);

  // Any thread.
  void PostRefresh(const int& mask);
  void SetProgress(const int& percent);
  void ShowError(bool show);
  void SetStepText(const std::wstring& text);
  void SetDescText(const std::wstring& text);

  // Keeps the window settings (null: the defaults) and, in a derived window, creates the window.
  // The base creates none and returns true; a derived window returns whether its window exists.
  virtual bool CreateWnd(std::shared_ptr<WndConfig> config);
  // Brings the window to the front, or hides it.
  virtual void ShowLauncher(const bool& show);
  // Nothing asks it yet; true.
  virtual bool QueryReady() { return true; }

 protected:
  // "windowinit" runs OnWindowInit for a visible window; then the message map.
  void Notify(DuiLib::TNotifyUI& msg) override;
  // SC_CLOSE (the title-bar menu, Alt+F4) never closes the window: it asks the application to exit,
  // or does nothing when ignoreSystemClose_ is set.
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // The toolkit's last message, then the window deletes itself.
  void OnFinalMessage(HWND hWnd) override;
  // For a visible window: the configured rectangle, the title, then centring.
  void InitWindow() override;

  // The registered and private messages and the start poll's ticks; derived windows call it from
  // HandleCustomMessage.
  virtual LRESULT HandleLauncherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // WM_CLOSE, after the start poll stopped.
  virtual void OnBeforeClose();
  // WM_DESTROY: ends the thread's message loop.
  virtual void OnWndDestroy();
  // The launcher's borderless pop-up with the kept title, shown unless the settings hide it; true
  // when the window exists. A derived CreateWnd calls it after LauncherWndBase::CreateWnd.
  bool CreatePopupWindow();
  // Applies the stored values to the progress area (mask: window_messages.h).
  virtual void RefreshProgress(const int& mask);
  virtual void OnHallConnect(const bool& /*ok*/) {}
  virtual void OnHallDisconnect(const bool& /*wasConnected*/) {}
  virtual void OnActionRetry() {}
  // Places "minbtn" and "closebtn" at the configured rectangles.
  virtual void OnWindowInit();
  // A command line a second launch handed over.
  virtual void OnCommandLine(std::wstring /*cmdLine*/) {}

  // The start poll. Each timer starts unless it runs.
  void StartRetryTimer();
  void StartConnectTimeout();
  void StopStartPoll();
  // Tests shorten the connect timeout; a running timeout keeps its own.
  void SetConnectTimeout(UINT milliseconds) { connectTimeoutMs_ = milliseconds; }
  // Asked on each tick of timer 3: the program may start.
  virtual bool IsReadyToStart() const { return true; }
  // The tick that found the window ready, after the poll stopped: starts the program.
  virtual void OnReadyToStart() {}
  // Stops the poll, sets the exit code, and ends the launcher without notifying the channel: at
  // once for an invisible window, else when the notice with the cause (an English wording) closes.
  void ExitWithNotice(int32_t exitCode, const wchar_t* cause);
  // Stops the poll and shows the notice with the cause under the title (English wordings); its
  // closing ends the launcher without notifying the channel. The exit code stays as it was.
  void ShowExitNotice(const wchar_t* cause, const wchar_t* title = L"Notice");

  LauncherWndHost& host() const { return host_; }
  // The settings CreateWnd kept; the defaults before.
  const WndConfig& wndConfig() const { return *config_; }
  int wndVisible() const { return config_->wnd_visible; }
  const std::wstring& title() const { return config_->wnd_title; }
  // Channel windows set it in their constructors when the close button stays during the progress.
  bool keepCloseButton_ = false;
  // Channel windows set it in their constructors when only their own buttons end the launcher.
  bool ignoreSystemClose_ = false;

 private:
  struct ProgressTexts {
    int percent = 0;
    std::wstring progress;
    std::wstring step;
    std::wstring desc;
  };

  bool IsLive() const;
  // A tick of timer 3 or 4; false for any other timer.
  bool OnStartPollTick(UINT_PTR timerId);
  void Post(int mask);
  // The mask the queued refresh stands for (posted: the message's own, when none was queued here).
  int TakeRefresh(int posted);
  void Activate();
  void TakeCommandLines();

  LauncherWndHost& host_;
  std::shared_ptr<const WndConfig> config_;
  UINT connectTimeoutMs_;
  bool retryTimerRuns_ = false;
  bool connectTimeoutRuns_ = false;
  mutable std::mutex textsMutex_;
  ProgressTexts texts_;  // guarded by textsMutex_, as the two below
  bool refreshPending_ = false;
  int pendingRefresh_ = 0;
};

}  // namespace GAMELAUNCHER

// The base of every channel's main launcher window: the window settings, the progress area
// (percentage, step text, description, error and retry buttons), the close and minimise buttons,
// and the private messages (window_messages.h) through which the channel state, the instance
// guard and the hall links drive the window.
//
// The window owns itself: a derived window deletes itself after its last message, and its creator
// deletes it only when CreateWnd made no window.
//
// Threads: UI thread, except PostRefresh, SetProgress, ShowError, SetStepText and SetDescText,
// which any thread may call. They store their value under a lock and ask for a refresh; they ask
// nothing when the value did not change (except SetDescText) or when there is no window yet. One
// refresh is queued at a time and the requests meanwhile join it, so a flood of changes cannot
// fill the window's queue.
#pragma once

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

  // Copies the window settings (null: the defaults) and, in a derived window, creates the window.
  // The base creates none and returns true; a derived window returns whether its window exists.
  virtual bool CreateWnd(std::shared_ptr<WndConfig> config);
  // Brings the window to the front, or hides it.
  virtual void ShowLauncher(const bool& show);
  // Nothing asks it yet; true.
  virtual bool QueryReady() { return true; }

 protected:
  // "windowinit" runs OnWindowInit for a visible window; then the message map.
  void Notify(DuiLib::TNotifyUI& msg) override;
  // SC_CLOSE (the title-bar menu, Alt+F4) asks the application to exit instead of closing.
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // For a visible window: the configured rectangle, the title, then centring.
  void InitWindow() override;

  // The registered and private messages; derived windows call it from HandleCustomMessage.
  virtual LRESULT HandleLauncherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual void OnBeforeClose();
  virtual void OnWndDestroy() {}
  // Applies the stored values to the progress area (mask: window_messages.h).
  virtual void RefreshProgress(const int& mask);
  virtual void OnHallConnect(const bool& /*ok*/) {}
  virtual void OnHallDisconnect(const bool& /*wasConnected*/) {}
  virtual void OnActionRetry() {}
  // Places "minbtn" and "closebtn" at the configured rectangles.
  virtual void OnWindowInit();
  // A command line a second launch handed over.
  virtual void OnCommandLine(std::wstring /*cmdLine*/) {}

  LauncherWndHost& host() const { return host_; }
  int wndVisible() const { return wndVisible_; }
  const std::wstring& title() const { return title_; }
  // Channel windows set it in their constructors when the close button stays during the progress.
  bool keepCloseButton_ = false;

 private:
  struct ProgressTexts {
    int percent = 0;
    std::wstring progress;
    std::wstring step;
    std::wstring desc;
  };

  bool IsLive() const;
  void Post(int mask);
  // The mask the queued refresh stands for (posted: the message's own, when none was queued here).
  int TakeRefresh(int posted);
  void Activate();
  void TakeCommandLines();

  LauncherWndHost& host_;
  int32_t wndVisible_ = 1;
  std::wstring title_;
  RECT miniRect_{};
  RECT closeRect_{};
  RECT wndRect_{};
  mutable std::mutex textsMutex_;
  ProgressTexts texts_;  // guarded by textsMutex_, as the two below
  bool refreshPending_ = false;
  int pendingRefresh_ = 0;
};

}  // namespace GAMELAUNCHER

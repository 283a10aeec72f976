// What the channel context asks of the application object that holds it: the exit, the message
// boxes, the main window and the game's, the post-exit address, the log and language of the run,
// and the reporters with the texts every report carries. LauncherApp is the launcher's host; the
// members follow its operations.
//
// Threads: the channel context calls these on the UI thread.
#pragma once

#include <memory>
#include <string>

#include "core/app/app/msg_box_wnd.h"
#include "core/base/config/game_config.h"
#include "core/base/config/report_context.h"
#include "report/events/report_mgr.h"
#include "report/monitor/monitor_warn_mgr.h"
#include "windows.h"

namespace GAMELAUNCHER {

class LauncherWndBase;

class ChannelHost {
 public:
  virtual ~ChannelHost() = default;

  // exitNow true: the orderly exit (which notifies the channel when asked).
  virtual void ExitApp(bool exitNow, bool notifyChannel) = 0;
  // The launcher's main window; null when there is none.
  virtual HWND GetMainWnd() const = 0;
  // The same window as its object, which decides how it shows; null when there is none.
  virtual LauncherWndBase* GetMainWndObject() const = 0;
  // The running game's first window; null before it appeared and after the game is gone.
  virtual HWND GetGameWnd() const = 0;
  // A modeless message box; returns at once.
  virtual void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                          HWND owner, std::wstring skin, MsgBoxCallback callback, int userValue) = 0;
  // The address the shell opens once the run has ended; "" opens none.
  virtual void SetPostExitUrl(std::string url) = 0;
  // This run's log file.
  virtual const std::wstring& GetLogPath() const = 0;
  // The current UI language code.
  virtual std::string GetLanguage() const = 0;
  // The texts every report carries, which the configuration's load fills.
  virtual const std::shared_ptr<ReportContextTexts>& reportContext() const = 0;
  virtual ReportMgr& reports() const = 0;
  virtual MonitorWarnMgr& monitor() const = 0;
};

}  // namespace GAMELAUNCHER

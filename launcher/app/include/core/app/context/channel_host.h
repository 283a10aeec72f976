// What the channel context and its channel state ask of the application object that holds them:
// the services every channel asks (AppServices), the main window's object, the running game's
// events, the post-exit address, the log of the run, and the reporters with the texts every report
// carries. LauncherApp is the launcher's host; the members follow its operations.
//
// Threads: the channel context and the state call these on the UI thread.
#pragma once

#include <memory>
#include <string>

#include "core/app/app/app_services.h"
#include "core/base/config/game_config.h"
#include "core/base/config/report_context.h"
#include "report/events/report_mgr.h"
#include "report/monitor/monitor_warn_mgr.h"
#include "windows.h"

namespace GAMELAUNCHER {

class LauncherWndBase;

class ChannelHost : public AppServices {
 public:
  // The main window as its object, which decides how it shows; null when there is none.
  virtual LauncherWndBase* GetMainWndObject() const = 0;
  // Hands the text to the running game; false before the first game start.
  virtual bool PostGameEvent(std::string text) = 0;
  // The address the shell opens once the run has ended; "" opens none.
  virtual void SetPostExitUrl(std::string url) = 0;
  // This run's log file.
  virtual const std::wstring& GetLogPath() const = 0;
  // The texts every report carries, which the configuration's load fills.
  virtual const std::shared_ptr<ReportContextTexts>& reportContext() const = 0;
  virtual ReportMgr& reports() const = 0;
  virtual MonitorWarnMgr& monitor() const = 0;
};

}  // namespace GAMELAUNCHER

// What a launcher window asks of the application it runs in: the services every channel asks
// (AppServices), and the status, the game's windows and the second launches' command lines. The
// launcher's own is LauncherApp; tests give their own.
//
// Threads: UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/app/app_services.h"
#include "core/base/guard/command_record.h"
#include "windows.h"

namespace GAMELAUNCHER {

class LauncherWndBase;

class LauncherWndHost : public AppServices {
 public:
  // The index into the status texts; below kGameRunningStatus the game is not running.
  virtual uint16_t GetStatus() const = 0;
  virtual bool IsGameExeInstalled() const = 0;
  virtual void BringGameToFront() = 0;
  virtual void ShowGameWnds(bool show) = 0;
  // The command lines second launches handed over since the last call, oldest first.
  virtual std::vector<CommandRecord> TakeCommandRecords() = 0;
  // The window is being destroyed, however that came about: whoever keeps it forgets it. A host
  // that keeps no window has nothing to do.
  virtual void OnLauncherWndDestroyed(LauncherWndBase& /*window*/) {}
};

// The process's application (LauncherApp) as a window host.
LauncherWndHost& AppLauncherWndHost();

}  // namespace GAMELAUNCHER

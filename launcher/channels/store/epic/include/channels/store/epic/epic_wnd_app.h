// What the Epic launcher window asks of the application besides what every launcher window asks
// (LauncherWndHost): the start of the program and the instance guard's target window. The
// launcher's own comes from LauncherApp; tests give their own.
//
// Threads: UI thread.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

class EpicWndApp {
 public:
  virtual ~EpicWndApp() = default;

  // The update check, then the game start.
  virtual void StartProgram() = 0;
  // A second launch brings this window to the front and hands it its command line.
  virtual void BindInstanceWnd(HWND window) = 0;
};

// The process's application.
EpicWndApp& AppEpicWndApp();

}  // namespace GAMELAUNCHER

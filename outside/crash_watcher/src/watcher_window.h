// The server's window. It has nothing to show; its being there tells the launcher, through
// WaitForInputIdle, that the pipe is served. Closing it ends the server.
#pragma once

#include "windows.h"

namespace crash_watcher {

// A hidden window of the class "CrashWatcherWindow"; null when it cannot be made.
HWND CreateWatcherWindow();
// Dispatches this thread's messages until the window is closed.
void RunMessageLoop();

}  // namespace crash_watcher

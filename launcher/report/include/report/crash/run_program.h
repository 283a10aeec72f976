// Starting a program through the shell and waiting until it shows it is ready.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Opens file with the parameters, working folder and verb through ShellExecuteExW, shown normally
// or hidden, then waits at most idleWait milliseconds for the new process to become idle for input
// (here: to have its first window) and closes its handle. False when nothing was started, or the
// process ended or the time passed before it had a window.
bool RunProgram(const wchar_t* file, const wchar_t* parameters, const wchar_t* folder, const wchar_t* verb, bool show,
                DWORD idleWait);

}  // namespace GAMELAUNCHER

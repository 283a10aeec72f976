// Running the downloaded runtime installer and waiting for it until it ends or the caller stops
// the wait.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

enum class InstallerOutcome {
  kEnded,    // it ran and ended (its exit code is not looked at)
  kFailed,   // the shell gave no process, or the process could not be waited for
  kStopped,  // the stop event was set while it ran; it is left running
};

// Downloaded files carry no execute permission here; the checked installer gets it for its owner
// so the shell starts it as a program instead of handing it to the document opener.
bool MarkExecutable(const std::wstring& path);
// Starts the file through the shell (no verb, no parameters, normal window) and waits, with no
// time limit, until it ends or stopEvent (a manual-reset event) is set.
InstallerOutcome RunInstaller(const std::wstring& path, HANDLE stopEvent);

}  // namespace GAMELAUNCHER
